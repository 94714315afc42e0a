#pragma once
// The character-movement kit: the parts a physics-driven character controller stands on.
//  - GroundMover: sizes the character's collider, probes for ground under it and drives its
//    rigid body with a velocity, holding it at its resting height over the ground.
//  - CeilingDetector: notices contacts from above.
//  - CharacterInput: where movement input and the jump key come from (TouchCharacterInput reads
//    the touch-input layer).
//  - Controller: the abstract controller the kit's other parts take as their source.
//
// The character stands on its feet: the object's position is the bottom of its body. The
// collider covers the body from one step height above the feet to the top, so small steps and
// the hover over the ground never touch; the ground probe holds the feet on the ground.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/physics.h"

namespace ju {

/// An event with one argument; listeners run in the order they were added. A copy of an event
/// has no listeners (they belong to the original's owner).
template <class Arg>
class Event {
public:
    using Listener = std::function<void(const Arg&)>;
    Event() = default;
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }

    /// returns an id for removeListener
    int addListener(Listener listener) {
        m_listeners.emplace_back(++m_lastId, std::move(listener));
        return m_lastId;
    }
    void removeListener(int id) {
        std::erase_if(m_listeners, [&](const auto& l) { return l.first == id; });
    }
    bool hasListeners() const { return !m_listeners.empty(); }
    void invoke(const Arg& arg) const {
        for (size_t i = 0; i < m_listeners.size(); ++i) m_listeners[i].second(arg);
    }

private:
    std::vector<std::pair<int, Listener>> m_listeners;
    int m_lastId = 0;
};

/// Where a character's movement input and jump key come from.
class CharacterInput : public Component {
public:
    /// nominally -1 (left) to 1 (right)
    virtual float horizontalInput() = 0;
    /// nominally -1 (back) to 1 (forward)
    virtual float verticalInput() = 0;
    /// true while the jump key is held
    virtual bool isJumpKeyPressed() = 0;
    bool isGameComponent() const override { return false; }
};

/// Reads the touch-input layer: the axes "Horizontal" and "Vertical" and its jump key; switched
/// off, it reads as untouched controls.
class TouchCharacterInput : public ComponentOf<TouchCharacterInput, CharacterInput> {
public:
    static constexpr const char* k_className = "TouchCharacterInput";
    float horizontalInput() override;
    float verticalInput() override;
    bool isJumpKeyPressed() override;
};

/// The controller the kit's animation, sound and turning parts take as their source.
class Controller : public Component {
public:
    /// raised when a jump starts, with the momentum of the jump (world space)
    Event<Vec3> OnJump;
    /// raised when the character lands, with the momentum it lands with
    Event<Vec3> OnLand;

    /// total velocity given to the body in the last physics step (units/s, world space)
    virtual Vec3 GetVelocity() = 0;
    /// the input-driven part of it (units/s, world space)
    virtual Vec3 GetMovementVelocity() = 0;
    virtual bool IsGrounded() = 0;
};

/// Holds the character over the ground and moves its rigid body. Needs a collider (a capsule
/// is added when the object has none) and a rigid body (added when missing); it switches the
/// body's gravity off and freezes its rotation, so the controller's velocity is all that moves it.
class GroundMover : public ComponentOf<GroundMover> {
public:
    static constexpr const char* k_className = "GroundMover";

    /// share of the body's height kept free under the collider for steps (0 to 1)
    float stepHeightRatio = 0.25f;
    /// the body's full height, from the feet (units)
    float colliderHeight = 2.0f;
    /// the body's diameter (units)
    float colliderThickness = 1.0f;
    /// centre of the full body relative to the feet, in the object's space (units)
    Vec3 colliderOffset{0.0f, 1.0f, 0.0f};
    /// layers the ground probe hits (trigger volumes never count as ground)
    int32_t groundLayers = -1;

    /// called once when the object is first active: fetches (or adds) the collider and the body
    void onCreate() override;
    bool isGameComponent() const override { return false; }
    void visitFields(FieldVisitor& v) override;

    /// Sizes the collider from the settings above; call again after changing them.
    void recalculateColliderDimensions();

    /// Probes for ground along the character's down axis, from the collider's centre. Within
    /// range the mover is grounded and knows the ground's normal, point and collider, and the
    /// adjustment velocity that brings the feet onto the ground in one physics step.
    virtual void checkForGround();
    /// the rigid body's velocity becomes v plus the ground adjustment (units/s, world space)
    virtual void setVelocity(const Vec3& v);
    /// while set, the probe reaches one step height further (keeps contact down steps and slopes)
    virtual void setExtendedSensorRange(bool extended) { m_extendedRange = extended; }

    bool isGrounded() const { return m_grounded; }
    /// surface normal where the probe last hit ground
    const Vec3& groundNormal() const { return m_groundNormal; }
    const Vec3& groundPoint() const { return m_groundPoint; }
    Collider* groundCollider() const { return m_groundCollider; }
    /// (units/s, world space)
    const Vec3& adjustmentVelocity() const { return m_adjustment; }
    bool extendedSensorRange() const { return m_extendedRange; }
    /// the height kept free under the collider (units, world space)
    float stepHeight() const;
    /// how far below the collider's centre the probe reaches now (units)
    float probeRange() const;
    /// the distance from the collider's centre down to the feet (units)
    float restingDistance() const;

    Collider* collider() const { return m_collider; }
    Rigidbody* rigidbody() const { return m_body; }

protected:
    bool m_grounded = false;
    Vec3 m_groundNormal{0.0f, 1.0f, 0.0f};
    Vec3 m_groundPoint{0.0f};
    Collider* m_groundCollider = nullptr;
    Vec3 m_adjustment{0.0f};
    bool m_extendedRange = false;
    Collider* m_collider = nullptr;
    Rigidbody* m_body = nullptr;
};

/// Tells when the character has hit something above it: a contact whose normal (from the other
/// collider toward the character) lies within the angle limit of the character's down axis.
class CeilingDetector : public ComponentOf<CeilingDetector> {
public:
    static constexpr const char* k_className = "CeilingDetector";

    /// widest angle from straight down that still counts as a ceiling (degrees)
    float ceilingAngleLimit = 10.0f;

    /// called by the physics world for every step the character touches something
    void onCollision(const Collision& collision) override;
    bool isGameComponent() const override { return false; }
    void visitFields(FieldVisitor& v) override;

    /// true when a ceiling contact came since the last reset
    bool hitCeiling() const { return m_hit; }
    void resetFlags() { m_hit = false; }

private:
    bool m_hit = false;
};

}  // namespace ju
