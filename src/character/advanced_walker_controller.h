#pragma once
// The player character's movement: in every physics step the ground mover probes the ground,
// the controller decides one of five movement states, updates its momentum (gravity, friction,
// sliding, the jump's held rise), adds the input-driven movement and hands the sum to the
// ground mover. In every frame it samples the jump key; edge flags carry presses and releases
// from frames to the next physics step.
//
// The contest's jump presentation (rating bars, sounds, button swaps) hangs off two places
// here: the release actions, run when the jump key is let go, and the jumping-step actions, run
// in every physics step that stays in Jumping. The controller knows nothing of the contest
// itself: the rival's release is an event (OnReleaseCall) the contest listens to.

#include <cstdint>

#include "platform/movement.h"
#include "platform/ui_events.h"

namespace ju {
class Object;
class Transform;
class Label;
class AudioSource;
}  // namespace ju

namespace ju::character {

enum class ControllerState : int32_t {
    Grounded = 0,  ///< standing or walking on ground that is not too steep
    Sliding = 1,   ///< on ground steeper than slopeLimit
    Falling = 2,   ///< in the air, not moving up
    Rising = 3,    ///< in the air, moving up (after a jump, or pushed up)
    Jumping = 4,   ///< jump key held after a jump start, for at most jumpDuration
};

class AdvancedWalkerController : public ju::ComponentOf<AdvancedWalkerController, ju::Controller> {
public:
    static constexpr const char* k_className = "AdvancedWalkerController";

    // ---- fields, in declaration order ----
    ju::Transform* tr = nullptr;                     ///< own transform, set when created
    ju::GroundMover* mover = nullptr;                ///< set when created; required
    ju::CharacterInput* characterInput = nullptr;    ///< set when created; may be absent
    ju::CeilingDetector* ceilingDetector = nullptr;  ///< set when created; may be absent
    bool jumpInputIsLocked = false;                  ///< from a jump start until the key is next released
    bool jumpKeyWasPressed = false;                  ///< press edge seen in a frame; cleared after every physics step
    bool jumpKeyWasLetGo = false;                    ///< release edge seen in a frame; cleared after every physics step
    bool jumpKeyIsPressed = false;                   ///< the key as the last frame saw it
    // The jump presentation's scene objects (editor-assigned). The hold-time label, the two audio
    // sources and the contest controller reference join them with the presentation itself.
    ju::Object* GreenPerfectBarPass = nullptr;
    ju::Object* YellowGoodBarPass = nullptr;
    ju::Object* OrangeLowBarPass = nullptr;
    ju::Object* RedFailBarPass = nullptr;
    ju::Object* SideBarPackPass = nullptr;
    ju::Label* passingtestSpeed = nullptr;         ///< shows the hold time (s)
    ju::AudioSource* source = nullptr;             ///< jump sound, every jumping step
    ju::AudioSource* sourceFallingDown = nullptr;  ///< falling sound
    ju::Object* CammeraPass = nullptr;
    ju::Object* PlayerStepSetPass = nullptr;
    ju::Object* BUttonCoverPass = nullptr;
    ju::Object* JumpButtonPass = nullptr;
    ju::Object* PuchUpButtonPass = nullptr;
    ju::Object* PlayerHeadtxtPass = nullptr;
    ju::Object* AiHeadTextPass = nullptr;
    ju::Object* JumpTextPass = nullptr;
    ju::Object* MoveTextPass = nullptr;
    int32_t JumpLockButton = 0;  ///< 1 once the jump button has given its impulse in this try
    /// the component that answers the rival release call (the contest controller); it hears
    /// the call through OnReleaseCall, raised with this reference
    ju::Component* PassplayerColidcheck = nullptr;
    float movementSpeed = 7.0f;            ///< input-driven speed (units/s)
    float airControl = 0.4f;               ///< share of movementSpeed when not Grounded (0 to 1)
    float jumpSpeed = 10.0f;               ///< upward speed of a jump (units/s)
    float jumpDuration = 0.2f;             ///< longest held rise (s)
    float currentJumpStartTime = 0.0f;     ///< game time of the last jump start (s)
    float airFriction = 0.5f;              ///< horizontal momentum decay in the air (units/s²)
    float groundFriction = 100.0f;         ///< horizontal momentum decay on the ground (units/s²)
    ju::Vec3 momentum{0.0f};               ///< carried velocity (units/s; local space with useLocalMomentum)
    ju::Vec3 savedVelocity{0.0f};          ///< velocity handed to the mover in the last step (units/s, world)
    ju::Vec3 savedMovementVelocity{0.0f};  ///< its input-driven part (units/s, world)
    float gravity = 30.0f;                 ///< pull on momentum when not Grounded (units/s²)
    float slideGravity = 5.0f;             ///< pull down the slope while Sliding (units/s²)
    float slopeLimit = 80.0f;              ///< steepest walkable ground, from the up axis (degrees)
    bool useLocalMomentum = false;         ///< keep momentum in the character's local space
    ControllerState currentControllerState = ControllerState::Falling;
    ju::Transform* cameraTransform = nullptr;  ///< steers input when set (editor-assigned)

    /// raised 0.1 s after each release of the jump key, with PassplayerColidcheck, when that
    /// reference is set; the component it names answers with the rival's release
    ju::Event<ju::Component*> OnReleaseCall;

    // ---- engine hooks ----
    /// set-up, called by the engine once when the object is first active
    void onCreate() override;
    /// jump key sampling, called by the loop every frame
    void onFrame() override;
    /// the movement pipeline, called by the loop every physics step before the world steps
    void onPhysicsStep() override;
    void visitFields(ju::FieldVisitor& v) override;

    // ---- public operations (3-vectors in world space) ----
    ju::Vec3 GetVelocity() override { return savedVelocity; }
    ju::Vec3 GetMovementVelocity() override { return savedMovementVelocity; }
    /// Grounded or Sliding
    bool IsGrounded() override;
    bool IsSliding() { return currentControllerState == ControllerState::Sliding; }
    ju::Vec3 GetMomentum();
    /// takes effect in the next physics step
    void AddMomentum(const ju::Vec3& v);
    void SetMomentum(const ju::Vec3& v);

    /// exact game time since the last jump start (s), free of the float field's rounding
    double secondsSinceJumpStart() const;

    // ---- the contest's jump presentation ----
    /// the on-screen jump button: one extra upward impulse per try
    void CallingJumpButtonFunc();
    /// the on-screen forward button: does nothing
    void CallingForwardButtonFunc();
    /// called by the contest's try reset: clears the jump-button lock, lowers "CamSlowGate"
    void ResettingBackFunc();

protected:
    /// called once at the end of set-up; derived controllers add their own
    virtual void Setup() {}
    virtual ju::Vec3 CalculateMovementDirection();
    virtual ju::Vec3 CalculateMovementVelocity();
    virtual bool IsJumpKeyPressed();

    /// the jump start: momentum gains up × jumpSpeed, the time is noted, jump input is locked
    /// and OnJump is raised; the state is left to the caller
    void OnJumpStart();
    /// raises OnLand with v
    void OnGroundContactRegained(const ju::Vec3& v) { OnLand.invoke(v); }

private:
    void HandleJumpKeyInput();
    void ControllerUpdate();
    ControllerState DetermineControllerState();
    void HandleMomentum();
    void HandleJumping();
    void OnGroundContactLost();
    void OnCeilingContact();
    bool IsRisingOrFalling();
    bool IsGroundTooSteep();
    /// the contest's release actions: run on a release of the jump key, before the let-go flag
    void ReleaseActions();
    /// the contest's jumping-step actions: run in every step that stays in Jumping, before the
    /// ceiling test
    void JumpingStepActions();
    /// shows one rating bar and hides the other three
    void showBar(ju::Object* bar);
    ju::Sequence SlowdownOutterfuncCall();
    ju::Sequence JumpButtonActivation();
    ju::Sequence FallingSoundFunc();
    ju::Sequence SlowerSideBarHideFunc();
    ju::Sequence CameraMovementSlower();

    ju::Vec3 toWorld(const ju::Vec3& v) const;
    ju::Vec3 toStored(const ju::Vec3& world) const;
    ju::Vec3 up() const;

    int64_t m_jumpStartTicks = 0;  ///< game time of the last jump start, in exact ticks
};

/// Tells whether a pointer that went down on its control is still held on it.
class PointerButton : public ju::ComponentOf<PointerButton>, public ju::PointerHandler {
public:
    static constexpr const char* k_className = "PointerButton";
    void visitFields(ju::FieldVisitor& v) override;
    bool handles(ju::PointerEventKind kind) const override;
    /// called by the UI event system: down sets IsPressed, up and exit clear it
    void onPointer(ju::PointerEventKind kind, const ju::PointerEvent& event) override;
    /// true while a pointer that went down on the control is held and has not left it
    bool isPressed() const { return IsPressed; }

private:
    bool IsPressed = false;
};

}  // namespace ju::character
