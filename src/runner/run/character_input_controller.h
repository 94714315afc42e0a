#pragma once
// The runner's controller: turns swipes into lane changes, jumps and slides, moves the character
// model between lanes and along the jump arc within the runner's own frame (the track manager
// moves the runner along the track), keeps the run's counters (coins, premium currency, lives,
// held and active power-ups) and puts a blob shadow under the character.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "runner/data/consumable_type.h"

namespace ju {
class AudioSource;
class ParticleEmitter;
class Transform;
}  // namespace ju

namespace ju::runner {

class TrackManager;
class CharacterCollider;
class Character;
class Consumable;

class CharacterInputController : public ComponentOf<CharacterInputController> {
public:
    static constexpr const char* k_className = "CharacterInputController";

    static constexpr int k_StartingLane = 1;
    static constexpr float k_GroundingSpeed = 80.0f;  ///< (units/s)
    static constexpr float k_ShadowRaycastDistance = 100.0f;
    static constexpr float k_ShadowGroundOffset = 0.01f;
    static constexpr float k_TrackSpeedToJumpAnimSpeedRatio = 0.6f;
    static constexpr float k_TrackSpeedToSlideAnimSpeedRatio = 0.9f;
    static constexpr Vec3 k_StartingPosition{0.0f, 0.0f, 1.0f};

    // ---- settings ----
    /// set by the track manager when a run begins
    TrackManager* trackManager = nullptr;
    /// the character model of the run, set by the track manager
    Character* character = nullptr;
    CharacterCollider* characterCollider = nullptr;
    /// shadow placed under the character
    Object* blobShadow = nullptr;
    /// model speed toward its target position (units/s)
    float laneChangeSpeed = 1.0f;
    int32_t maxLife = 3;
    /// power-up held for later use
    Consumable* inventory = nullptr;
    /// track distance of a jump at minimum speed (units)
    float jumpLength = 2.0f;
    /// height of a jump (units)
    float jumpHeight = 1.2f;
    /// track distance of a slide at minimum speed (units)
    float slideLength = 2.0f;
    /// clip names
    std::string slideSound;
    std::string powerUpUseSound;
    /// plays power-up sounds
    AudioSource* powerupSource = nullptr;

    void visitFields(FieldVisitor& v) override;

    // ---- run counters ----
    /// ordinary coins picked up this run
    int32_t coins() const { return m_Coins; }
    void setCoins(int32_t value) { m_Coins = value; }
    /// premium currency picked up this run
    int32_t premium() const { return m_Premium; }
    void setPremium(int32_t value) { m_Premium = value; }
    int32_t currentLife() const { return m_CurrentLife; }
    void setCurrentLife(int32_t value) { m_CurrentLife = value; }
    /// the power-ups running now, in the order they started
    const std::vector<Consumable*>& consumables() const { return m_ActiveConsumables; }
    bool isJumping() const { return m_Jumping; }
    bool isSliding() const { return m_Sliding; }
    /// 0 (left) to 2 (right)
    int currentLane() const { return m_CurrentLane; }
    /// where the model heads to in the runner's frame
    const Vec3& targetPosition() const { return m_TargetPosition; }
    /// the "Obstacle" layer's mask
    uint32_t obstacleLayer() const { return m_ObstacleLayer; }

    // ---- operations ----
    /// a fresh run: the runner at its start, middle lane, full lives; no jump or slide carries over
    void Init();
    /// the run (or its second chance) begins: "Dead" cleared, collider reset, no active power-up
    void Begin();
    /// the run ends: no jump or slide, every active power-up ended and destroyed
    void End();
    /// ends (Ended) and destroys every active power-up
    void CleanConsumable();
    void StartRunning();
    void StopMoving();
    /// one lane left (-1) or right (1), only while the track moves
    void ChangeLane(int direction);
    void Jump();
    void Slide();
    void StopJumping();
    void StopSliding();
    /// uses the held power-up when it can be used, and empties the inventory
    void UseInventory();
    /// starts a power-up (a copy made for this run); one of a kind already active restarts that one instead
    void UseConsumable(Consumable* c);
    /// takes an ended power-up out of the active list (the run state ends and destroys it)
    void removeConsumable(Consumable* c);
    /// A power-up kind's effect: an idle copy of that kind when there is one, else a new copy of
    /// `original` under `parent`; placed as the original is and activated. Copies are kept for
    /// reuse: a spent one deactivates itself, and an ended looping one is deactivated.
    ParticleEmitter* powerUpEffect(const ParticleEmitter& original, ConsumableType kind, Transform* parent);
    /// where the power-ups' effects ride: the collider, or the runner itself without one
    Transform* effectParent();
    void CheatInvincible(bool invincible) { m_IsInvincible = invincible; }
    bool IsCheatInvincible() const { return m_IsInvincible; }

    /// called by the loop every frame: touch swipes, then the model's movement and the shadow
    void onFrame() override;

private:
    void readTouches();
    void move();
    float trackDistance() const;
    float trackSpeedRatio() const;
    void playOnce(AudioSource* source, const std::string& clip);
    /// a new inactive copy of a kind's effect, kept for reuse
    ParticleEmitter* makePowerUpEffect(const ParticleEmitter& original, ConsumableType kind, Transform* parent);

    int32_t m_Coins = 0;
    int32_t m_Premium = 0;
    int32_t m_CurrentLife = 0;
    std::vector<Consumable*> m_ActiveConsumables;
    struct PowerUpEffect {
        ConsumableType kind;
        ParticleEmitter* emitter;
    };
    std::vector<PowerUpEffect> m_PowerUpEffects;
    uint32_t m_ObstacleLayer = 0;
    bool m_IsInvincible = false;
    /// track distance where the jump or slide began (units)
    float m_JumpStart = 0.0f;
    float m_SlideStart = 0.0f;
    bool m_Jumping = false;
    bool m_Sliding = false;
    AudioSource* m_Audio = nullptr;
    int m_CurrentLane = k_StartingLane;
    Vec3 m_TargetPosition{0.0f};
    Vec2 m_StartingTouch{0.0f};
    bool m_IsSwiping = false;
};

}  // namespace ju::runner
