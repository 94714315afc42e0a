#pragma once
// The contest's small rewards and warnings around the rules: a burst of sparks where a clean
// jump lands, a shake of the play camera when a fall is confirmed, a tick and a pulse of the
// user's countdown on its last three seconds, and a flash over each bulb as it lights.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace ju {
class AudioSource;
class Image;
class Label;
class Object;
class ParticleEmitter;
}  // namespace ju
namespace ju::contest {
class playerColidcheck;
}

namespace ju::scenes {

class ContestJuice : public ju::ComponentOf<ContestJuice> {
public:
    static constexpr const char* k_className = "ContestJuice";

    ju::contest::playerColidcheck* contest = nullptr;
    ju::Object* character = nullptr;  ///< where the sparks go off
    ju::ParticleEmitter* landingBurst = nullptr;
    ju::Object* shakenCamera = nullptr;  ///< a camera under its rig, shaken about its rest place
    ju::Label* countdown = nullptr;      ///< the user's countdown
    ju::AudioSource* countdownTick = nullptr;
    std::vector<ju::Object*> bulbs;       ///< every green and red bulb of both rows
    std::vector<ju::Image*> bulbFlashes;  ///< one over each bulb, clear until it lights

    /// how long each effect lasts (s) and how far the camera swings (units)
    float shakeTime = 0.45f;
    float shakeAmplitude = 0.35f;
    float pulseTime = 0.35f;
    float pulseScale = 1.45f;
    float flashTime = 0.4f;

    bool isGameComponent() const override { return false; }
    void visitFields(ju::FieldVisitor& v) override;
    /// called once before the first frame: notes what is lit and shown already
    void onStart() override;
    /// called every frame, after the game's own frame work
    void onLateFrame() override;

private:
    void shake(float dt);
    void pulse(float dt);
    void flash(float dt);

    int32_t m_wins = 0;        ///< the user's clean tries seen
    bool m_fallen = false;     ///< the fallen figure was up last frame
    float m_shakeLeft = 0.0f;  ///< (s)
    std::string m_lastCount;   ///< the countdown's text last frame
    float m_pulseLeft = 0.0f;  ///< (s)
    std::vector<bool> m_lit;   ///< each bulb's state last frame
    std::vector<float> m_flashLeft;
};

}  // namespace ju::scenes
