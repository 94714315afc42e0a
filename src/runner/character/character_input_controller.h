#pragma once
// The runner's controller: turns swipes into lane changes, jumps and slides and keeps the run's
// counters. For now it holds the counters and the jump and slide state the missions read;
// touch input, the model's movement, power-ups and sounds join it with the runner gameplay.

#include <cstdint>

#include "platform/component.h"

namespace ju::runner {

class TrackManager;
class CharacterCollider;

class CharacterInputController : public ComponentOf<CharacterInputController> {
public:
    static constexpr const char* k_className = "CharacterInputController";

    // ---- settings ----
    TrackManager* trackManager = nullptr;
    CharacterCollider* characterCollider = nullptr;
    /// model speed toward its target position (units/s)
    float laneChangeSpeed = 1.0f;
    int32_t maxLife = 3;
    /// track distance of a jump at minimum speed (units)
    float jumpLength = 2.0f;
    /// height of a jump (units)
    float jumpHeight = 1.2f;
    /// track distance of a slide at minimum speed (units)
    float slideLength = 2.0f;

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
    bool isJumping() const { return m_Jumping; }
    bool isSliding() const { return m_Sliding; }

    /// Starts a jump (ending a slide first) and records where on the track it began; nothing
    /// while already jumping.
    void Jump();
    /// Starts a slide (ending a jump first) and records where it began; nothing while sliding.
    void Slide();
    void StopJumping() { m_Jumping = false; }
    void StopSliding() { m_Sliding = false; }

private:
    float trackDistance() const;

    int32_t m_Coins = 0;
    int32_t m_Premium = 0;
    int32_t m_CurrentLife = 0;
    /// track distance where the jump or slide began (units)
    float m_JumpStart = 0.0f;
    float m_SlideStart = 0.0f;
    bool m_Jumping = false;
    bool m_Sliding = false;
};

}  // namespace ju::runner
