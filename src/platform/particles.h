#pragma once
// A particle emitter as data: how long it plays, whether it loops, how many particles it sends
// out and how long each one lives. The window draws them; headless runs keep the timing, which
// is what the game's rules read (a spent one-shot emitter destroys its object when asked to).

#include "platform/component.h"
#include "platform/field.h"
#include "platform/math.h"

namespace ju {

class ParticleEmitter final : public ComponentOf<ParticleEmitter> {
public:
    static constexpr const char* k_className = "ParticleEmitter";
    bool isGameComponent() const override { return false; }
    void visitFields(FieldVisitor& v) override;

    // ---- settings ----
    /// seconds of emission per play (s)
    float duration = 1.0f;
    bool loop = false;
    bool playOnAwake = true;
    /// particles per second while emitting
    float emissionRate = 10.0f;
    /// life of one particle (s)
    float startLifetime = 1.0f;
    /// (units/s) and (units)
    float startSpeed = 1.0f;
    float startSize = 0.2f;
    Vec4 startColor{1.0f, 1.0f, 1.0f, 1.0f};
    /// a one-shot emitter destroys its object once its last particle has died
    bool destroyWhenDone = false;
    /// a one-shot emitter deactivates its object once its last particle has died (kept for reuse)
    bool deactivateWhenDone = false;

    void play();
    void stop();
    /// from play() until the last particle of a one-shot play has died, or stop()
    bool isPlaying() const { return m_playing; }
    /// seconds since play()
    float time() const { return m_time; }
    /// seconds from play() until the last particle dies (looping: never; returns duration + lifetime)
    float totalLifetime() const { return duration + startLifetime; }
    /// particles alive now
    int aliveCount() const;

    /// called by the engine when the emitter becomes active: plays when playOnAwake is set
    void onActivate() override;
    void onDeactivate() override { m_playing = false; }
    /// called by the loop every frame: advances the emission
    void onFrame() override;

private:
    bool m_playing = false;
    float m_time = 0.0f;
};

}  // namespace ju
