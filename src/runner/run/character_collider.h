#pragma once
// The runner's collision box: what the runner touches. Coins go back to the pool and count,
// premium pickups count and vanish, power-ups start, obstacles stop the runner and take a life
// (then blink it invincible for a while), and the last life fills the death record.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace ju {
class BoxCollider;
class AudioSource;
class ParticleEmitter;
}  // namespace ju

namespace ju::runner {

class CharacterInputController;

/// What ended the run, for the game-over screen.
struct DeathEvent {
    std::string character;
    /// the class name of the obstacle hit
    std::string obstacleType;
    std::string themeUsed;
    int32_t coins = 0;
    int32_t premium = 0;
    int32_t score = 0;
    float worldDistance = 0.0f;
};

class CharacterCollider : public ComponentOf<CharacterCollider> {
public:
    static constexpr const char* k_className = "CharacterCollider";

    static constexpr float k_MagnetSpeed = 10.0f;  ///< (units/s)
    static constexpr int k_CoinsLayerIndex = 8;
    static constexpr int k_ObstacleLayerIndex = 9;
    static constexpr int k_PowerupLayerIndex = 10;
    static constexpr float k_DefaultInvinsibleTime = 2.0f;  ///< (s)
    /// size factors of the box when a slide starts and ends
    static constexpr Vec3 k_SlidingColliderScale{1.0f, 0.5f, 1.0f};
    static constexpr Vec3 k_NotSlidingColliderScale{1.0f, 2.0f, 1.0f};

    CharacterInputController* controller = nullptr;
    /// shown when the runner dies
    ParticleEmitter* koParticle = nullptr;
    /// clip names
    std::string coinSound;
    std::string premiumSound;
    /// coins being pulled in by the magnet
    std::vector<Object*> magnetCoins;

    void visitFields(FieldVisitor& v) override;
    /// called by the engine once before the first frame: takes the box and the audio source
    void onStart() override;
    /// called by the loop every frame: pulls the magnet's coins in
    void onFrame() override;
    /// called by the physics world when something enters the runner's box
    void onTriggerEntry(Collider& other) override;

    /// a fresh start: knock-out particle hidden, not invincible
    void Init();
    /// shrinks the box for a slide (true) or brings it back (false)
    void Slide(bool sliding);
    /// blinks the runner invincible for that long (s)
    void SetInvincible(float timer = k_DefaultInvinsibleTime);
    void SetInvincibleExplicit(bool invincible) { m_Invincible = invincible; }
    bool invincible() const { return m_Invincible; }

    const DeathEvent& deathData() const { return m_DeathData; }
    /// the runner's box collider, or nullptr before start or when the object has none
    BoxCollider* collider() const { return m_Collider; }
    AudioSource* audio() const { return m_Audio; }

private:
    Sequence InvincibleTimer(float timer);
    void takeBox();

    bool m_Invincible = false;
    DeathEvent m_DeathData;
    BoxCollider* m_Collider = nullptr;
    AudioSource* m_Audio = nullptr;
    float m_StartingColliderHeight = 0.0f;
};

}  // namespace ju::runner
