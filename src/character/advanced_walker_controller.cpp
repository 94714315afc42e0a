/*
 * Turns the jump key, directional input and carried momentum into one velocity per physics step.
 * Frames only latch key edges. ControllerUpdate then probes the ground, picks the state, and runs
 * the momentum, jump and input steps in a fixed order, each relying on the state the previous one
 * left. The movement maths is done in world space, with toWorld and toStored converting the
 * momentum field when it is kept in local space. Key releases and Jumping steps also start the
 * timed sequences that drive bars, buttons, sounds and the camera gate. PointerButton is
 * independent of all this.
 */
#include "character/advanced_walker_controller.h"

#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/field.h"
#include "platform/number_format.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace ju::character {

namespace {
/// value limited to [lo, hi], lo winning when the bounds cross
float clampTo(float value, float lo, float hi) {
    if (value < lo) return lo;
    if (value > hi) return hi;
    return value;
}
}  // namespace

// ---------------------------------------------------------------- set-up and hooks

void AdvancedWalkerController::onCreate() {
    // These lookups run before Setup so that a derived controller finds the references filled in.
    // A missing mover makes ControllerUpdate return at once; a missing input script only means
    // zero direction and no jump key, so gravity and momentum still work.
    mover = object().getComponent<GroundMover>();
    tr = &transform();
    characterInput = object().getComponent<CharacterInput>();
    ceilingDetector = object().getComponent<CeilingDetector>();
    if (!characterInput)
        engine().log().warning("No character input script has been attached to this gameobject", &object());
    Setup();
}

void AdvancedWalkerController::onFrame() { HandleJumpKeyInput(); }

void AdvancedWalkerController::onPhysicsStep() { ControllerUpdate(); }

// Visits the fields in the header's declaration order. m_jumpStartTicks is not visited; only its
// float counterpart currentJumpStartTime is.
void AdvancedWalkerController::visitFields(FieldVisitor& v) {
    JU_FIELD(v, tr);
    JU_FIELD(v, mover);
    JU_FIELD(v, characterInput);
    JU_FIELD(v, ceilingDetector);
    JU_FIELD(v, jumpInputIsLocked);
    JU_FIELD(v, jumpKeyWasPressed);
    JU_FIELD(v, jumpKeyWasLetGo);
    JU_FIELD(v, jumpKeyIsPressed);
    JU_FIELD(v, GreenPerfectBarPass);
    JU_FIELD(v, YellowGoodBarPass);
    JU_FIELD(v, OrangeLowBarPass);
    JU_FIELD(v, RedFailBarPass);
    JU_FIELD(v, SideBarPackPass);
    JU_FIELD(v, passingtestSpeed);
    JU_FIELD(v, source);
    JU_FIELD(v, sourceFallingDown);
    JU_FIELD(v, CammeraPass);
    JU_FIELD(v, PlayerStepSetPass);
    JU_FIELD(v, BUttonCoverPass);
    JU_FIELD(v, JumpButtonPass);
    JU_FIELD(v, PuchUpButtonPass);
    JU_FIELD(v, PlayerHeadtxtPass);
    JU_FIELD(v, AiHeadTextPass);
    JU_FIELD(v, JumpTextPass);
    JU_FIELD(v, MoveTextPass);
    JU_FIELD(v, JumpLockButton);
    JU_FIELD(v, PassplayerColidcheck);
    JU_FIELD(v, movementSpeed);
    JU_FIELD(v, airControl);
    JU_FIELD(v, jumpSpeed);
    JU_FIELD(v, jumpDuration);
    JU_FIELD(v, currentJumpStartTime);
    JU_FIELD(v, airFriction);
    JU_FIELD(v, groundFriction);
    JU_FIELD(v, momentum);
    JU_FIELD(v, savedVelocity);
    JU_FIELD(v, savedMovementVelocity);
    JU_FIELD(v, gravity);
    JU_FIELD(v, slideGravity);
    JU_FIELD(v, slopeLimit);
    JU_FIELD(v, useLocalMomentum);
    JU_FIELD(v, currentControllerState);
    JU_FIELD(v, cameraTransform);
}

// ---------------------------------------------------------------- frames: the jump key

void AdvancedWalkerController::HandleJumpKeyInput() {
    const bool pressed = IsJumpKeyPressed();
    // The edge flags are only ever set here and are cleared by ControllerUpdate, so an edge seen
    // in a frame without a physics step waits for the next one.
    if (pressed && !jumpKeyIsPressed) jumpKeyWasPressed = true;
    if (!pressed && jumpKeyIsPressed) {
        ReleaseActions();
        jumpKeyWasLetGo = true;
        // Unlocking on release is what stops a key held through a landing from jumping again. A
        // key released and pressed anew in the air is unlocked, so if still held it jumps on
        // touching down.
        jumpInputIsLocked = false;
    }
    jumpKeyIsPressed = pressed;
}

bool AdvancedWalkerController::IsJumpKeyPressed() { return characterInput && characterInput->isJumpKeyPressed(); }

// ---------------------------------------------------------------- physics steps

void AdvancedWalkerController::ControllerUpdate() {
    if (!mover) return;  // nothing to move with
    // The probe must come first: the state decision reads isGrounded and groundNormal from it.
    mover->checkForGround();
    currentControllerState = DetermineControllerState();
    HandleMomentum();
    HandleJumping();
    Vec3 velocity = CalculateMovementVelocity();
    const Vec3 worldMomentum = toWorld(momentum);
    // Set after HandleJumping, so the step that starts a jump already passes false.
    mover->setExtendedSensorRange(IsGrounded());
    velocity += worldMomentum;
    mover->setVelocity(velocity);
    savedVelocity = velocity;
    // Leaves just the input-driven part, which OnGroundContactLost folds into momentum if the next
    // step leaves the ground.
    savedMovementVelocity = velocity - worldMomentum;
    // Cleared only after the state decision and HandleJumping have read them, so each edge serves
    // one physics step.
    jumpKeyWasPressed = false;
    jumpKeyWasLetGo = false;
    // Reset last, so the next step's state decision sees the ceiling contacts flagged since this
    // point.
    if (ceilingDetector) ceilingDetector->resetFlags();
}

// Picks the next state from the current one, the probe and last step's momentum, and raises the
// contact callbacks that belong to the change. The order of tests matters: rising is checked
// before ground contact, so a character pushed upwards leaves the ground even while the probe
// still touches it.
ControllerState AdvancedWalkerController::DetermineControllerState() {
    const bool rising = IsRisingOrFalling() && speedAlong(toWorld(momentum), up()) > 0.0f;
    const bool grounded = mover->isGrounded();
    // IsGroundTooSteep also answers true without ground, so the grounded test is needed here;
    // without it an airborne character would count as Sliding.
    const bool steep = grounded && IsGroundTooSteep();
    const bool ceiling = ceilingDetector && ceilingDetector->hitCeiling();

    switch (currentControllerState) {
        case ControllerState::Grounded:
            // HandleMomentum zeroes vertical momentum while Grounded, so upward momentum here was
            // added since, for example by AddMomentum or CallingJumpButtonFunc.
            if (rising) {
                OnGroundContactLost();
                return ControllerState::Rising;
            }
            if (grounded && steep) return ControllerState::Sliding;
            if (grounded) return ControllerState::Grounded;
            OnGroundContactLost();
            return ControllerState::Falling;
        case ControllerState::Sliding:
            if (rising) {
                OnGroundContactLost();
                return ControllerState::Rising;
            }
            if (steep) return ControllerState::Sliding;
            if (!grounded) return ControllerState::Falling;
            OnGroundContactRegained(momentum);
            return ControllerState::Grounded;
        case ControllerState::Falling:
            if (rising) return ControllerState::Rising;
            if (steep) {
                OnGroundContactRegained(momentum);
                return ControllerState::Sliding;
            }
            if (grounded) {
                OnGroundContactRegained(momentum);
                return ControllerState::Grounded;
            }
            return ControllerState::Falling;
        case ControllerState::Rising:
            if (rising && ceiling) {
                OnCeilingContact();
                return ControllerState::Falling;
            }
            if (rising) return ControllerState::Rising;
            if (steep) return ControllerState::Sliding;
            if (!grounded) return ControllerState::Falling;
            OnGroundContactRegained(momentum);
            return ControllerState::Grounded;
        case ControllerState::Jumping: {
            const GameTime& time = engine().time();
            // Compared in whole ticks and strictly, so a step exactly at jumpDuration still stays
            // in Jumping. The first such test comes one step after the jump, since HandleJumping
            // sets the state after this method has run.
            if (time.ticks() - m_jumpStartTicks > time.secondsToTicks(jumpDuration)) return ControllerState::Rising;
            if (jumpKeyWasLetGo) return ControllerState::Rising;
            JumpingStepActions();
            if (ceiling) {
                OnCeilingContact();
                return ControllerState::Falling;
            }
            return ControllerState::Jumping;
        }
    }
    // Reached only if the field holds a value outside the enum, which is then kept.
    return currentControllerState;
}

void AdvancedWalkerController::HandleMomentum() {
    const float dt = engine().time().fixedDeltaTime();
    const Vec3 u = up();
    momentum = toWorld(momentum);
    Vec3 vertical(0.0f);
    Vec3 horizontal(0.0f);
    if (!isZero(momentum)) {
        vertical = along(momentum, u);
        horizontal = momentum - vertical;
    }
    float friction;
    // Gravity builds up in every state but Grounded. On the ground the vertical part is dropped,
    // after OnLand has already been raised with the falling momentum.
    if (currentControllerState != ControllerState::Grounded) {
        vertical -= u * gravity * dt;
        friction = airFriction;
    } else {
        vertical = Vec3(0.0f);
        friction = groundFriction;
    }
    // Friction acts on the horizontal part alone. With a 0.02 s step, the default 100 takes off 2
    // units/s per step on the ground, and 0.5 takes off 0.01 in the air.
    horizontal = moveToward(horizontal, Vec3(0.0f), friction * dt);
    momentum = horizontal + vertical;
    if (currentControllerState == ControllerState::Sliding) {
        // Sliding is chosen only when this step's probe found ground, so the normal is current.
        // Projecting onto the slope removes the part of gravity that points into it; slideGravity
        // then pulls along the steepest way down.
        const Vec3 n = mover->groundNormal();
        momentum = flatten(momentum, n);
        const Vec3 slideDirection = normalised(flatten(-u, n));
        momentum += slideDirection * slideGravity * dt;
    }
    // While the key is held the rise is exactly jumpSpeed, whatever gravity did above.
    if (currentControllerState == ControllerState::Jumping) momentum = across(momentum, u) + u * jumpSpeed;
    momentum = toStored(momentum);
}

void AdvancedWalkerController::HandleJumping() {
    if (currentControllerState != ControllerState::Grounded) return;
    if (!(jumpKeyIsPressed || jumpKeyWasPressed) || jumpInputIsLocked) return;
    // Contact must be lost before the jump starts: OnGroundContactLost shortens the whole momentum
    // vector, so in the other order it would take speed off the jump.
    OnGroundContactLost();
    OnJumpStart();
    currentControllerState = ControllerState::Jumping;
}

void AdvancedWalkerController::OnJumpStart() {
    Vec3 m = toWorld(momentum);
    m += up() * jumpSpeed;
    currentJumpStartTime = static_cast<float>(engine().time().time());
    m_jumpStartTicks = engine().time().ticks();
    jumpInputIsLocked = true;
    OnJump.invoke(m);
    momentum = toStored(m);
}

void AdvancedWalkerController::OnGroundContactLost() {
    const Vec3 m = toWorld(momentum);
    const float h = magnitude(across(m, up()));
    // Saved movement may only fill what horizontal momentum leaves of movementSpeed: with momentum
    // 5 of 7, at most 2 is added.
    const float limit = clampTo(movementSpeed - h, 0.0f, movementSpeed);
    Vec3 v = savedMovementVelocity;
    // The strict comparison also keeps a zero vector away from the division, as limit is never
    // negative.
    if (glm::dot(v, v) > limit * limit) v = (v / magnitude(v)) * limit;
    const Vec3 sum = m + v;
    const float length = magnitude(sum);
    const Vec3 direction = length != 0.0f ? sum / length : Vec3(0.0f);
    const float airSpeed = movementSpeed * airControl;
    const float reduced = length < airSpeed ? 0.0f : length - airSpeed;
    momentum = toStored(direction * reduced);
}

// Drops the vertical part and keeps the horizontal. If upward momentum stayed, the next step would
// go from Falling straight back to Rising.
void AdvancedWalkerController::OnCeilingContact() { momentum = toStored(across(toWorld(momentum), up())); }

// The 0.001 threshold keeps tiny rounding leftovers from lifting a Grounded character into Rising.
bool AdvancedWalkerController::IsRisingOrFalling() { return magnitude(along(toWorld(momentum), up())) > 0.001f; }

bool AdvancedWalkerController::IsGroundTooSteep() {
    if (!mover->isGrounded()) return true;
    return angleBetween(mover->groundNormal(), up()) > slopeLimit;
}

// ---------------------------------------------------------------- movement

Vec3 AdvancedWalkerController::CalculateMovementDirection() {
    if (!characterInput) return Vec3(0.0f);
    Vec3 direction;
    if (!cameraTransform) {
        direction = tr->right() * characterInput->horizontalInput();
        direction += tr->forward() * characterInput->verticalInput();
    } else {
        const Vec3 u = up();
        // The camera axes are laid flat and brought back to length 1, so its pitch does not change
        // speed. Tilted 60 degrees down, the flattened forward axis would otherwise have length
        // 0.5 and halve the pace.
        const Vec3 right = normalised(flatten(cameraTransform->right(), u));
        const Vec3 forward = normalised(flatten(cameraTransform->forward(), u));
        direction = right * characterInput->horizontalInput();
        direction += forward * characterInput->verticalInput();
    }
    // Partial stick input gives partial speed; only longer directions are cut to length 1.
    if (magnitude(direction) > 1.0f) direction = normalised(direction);
    return direction;
}

Vec3 AdvancedWalkerController::CalculateMovementVelocity() {
    Vec3 velocity = CalculateMovementDirection() * movementSpeed;
    if (currentControllerState != ControllerState::Grounded) velocity *= airControl;
    return velocity;
}

// ---------------------------------------------------------------- public operations

bool AdvancedWalkerController::IsGrounded() {
    return currentControllerState == ControllerState::Grounded || currentControllerState == ControllerState::Sliding;
}

Vec3 AdvancedWalkerController::GetMomentum() { return toWorld(momentum); }

void AdvancedWalkerController::AddMomentum(const Vec3& v) { momentum = toStored(toWorld(momentum) + v); }

void AdvancedWalkerController::SetMomentum(const Vec3& v) { momentum = toStored(v); }

double AdvancedWalkerController::secondsSinceJumpStart() const {
    return engine().time().secondsSince(m_jumpStartTicks);
}

// ---------------------------------------------------------------- spaces

Vec3 AdvancedWalkerController::up() const { return tr ? tr->up() : transform().up(); }

Vec3 AdvancedWalkerController::toWorld(const Vec3& v) const {
    if (!useLocalMomentum) return v;
    // The fourth component 0 leaves out translation, as momentum is a direction and not a point.
    // Stored locally, it turns with the character.
    return Vec3((tr ? *tr : transform()).localToWorldMatrix() * Vec4(v, 0.0f));
}

Vec3 AdvancedWalkerController::toStored(const Vec3& world) const {
    if (!useLocalMomentum) return world;
    return Vec3((tr ? *tr : transform()).worldToLocalMatrix() * Vec4(world, 0.0f));
}

// ---------------------------------------------------------------- the contest's jump presentation

namespace {
// The movement works without the contest around it (the test stages have none of these
// objects), so the presentation passes over what the scene did not give it.
void show(Object* o, bool active) {
    if (o) o->setActive(active);
}
void playSound(AudioSource* s) {
    if (s) s->play();
}
void setCamSlowGate(Object* rig, bool value) {
    if (Animator* animator = rig ? rig->getComponent<Animator>() : nullptr) animator->setBool("CamSlowGate", value);
}
}  // namespace

void AdvancedWalkerController::ReleaseActions() {
    // Runs on every release, whether or not a jump took place. AIStartingRandomCall leaves a 1
    // standing when it re-arms the rival.
    engine().prefs().setInt("StartedGameGateDone", 1);
    show(BUttonCoverPass, true);
    restartSequence("SlowdownOutterfuncCall", SlowdownOutterfuncCall());
}

void AdvancedWalkerController::showBar(Object* bar) {
    for (Object* b : {GreenPerfectBarPass, YellowGoodBarPass, OrangeLowBarPass, RedFailBarPass}) show(b, b == bar);
}

void AdvancedWalkerController::JumpingStepActions() {
    playSound(source);
    // The hold time from exact ticks: the step times are whole ticks, so the windows' edges
    // (0.08, 0.18, 0.23) are met exactly rather than missed by a float's rounding.
    const double t = secondsSinceJumpStart();
    if (t < 0.0)
        showBar(RedFailBarPass);
    else if (t <= 0.07)
        showBar(RedFailBarPass);
    else if (t >= 0.08 && t <= 0.17)
        showBar(OrangeLowBarPass);
    else if (t >= 0.18 && t <= 0.22)
        showBar(YellowGoodBarPass);
    // Between two windows, at 0.175 s for example, no branch matches and the last bar stays. These
    // actions run only up to jumpDuration, so the 0.23 window needs a value above the default 0.2.
    if (passingtestSpeed) passingtestSpeed->setText(floatText(static_cast<float>(t), engine().app().locale()));
    if (t >= 0.23) showBar(GreenPerfectBarPass);
    show(MoveTextPass, true);
    engine().prefs().setInt("GameFirstStartEvryTimeGate", 1);
    // Restarted in every Jumping step, so the delays count from the last one.
    restartSequence("JumpButtonActivation", JumpButtonActivation());
    restartSequence("FallingSoundFunc", FallingSoundFunc());
    restartSequence("CameraMovementSlower", CameraMovementSlower());
}

void AdvancedWalkerController::CallingJumpButtonFunc() {
    // One impulse until ResettingBackFunc clears the lock. OnJumpStart leaves the state alone, so
    // a Grounded character goes to Rising in the next step through its upward momentum. It also
    // locks the jump key until its next release.
    if (JumpLockButton != 0) return;
    JumpLockButton = 1;
    OnJumpStart();
    restartSequence("CameraMovementSlower", CameraMovementSlower());
}

void AdvancedWalkerController::CallingForwardButtonFunc() {}

void AdvancedWalkerController::ResettingBackFunc() {
    JumpLockButton = 0;
    setCamSlowGate(CammeraPass, false);
}

Sequence AdvancedWalkerController::SlowdownOutterfuncCall() {
    co_await wait(0.1);
    // An unset reference skips only the event; the step set is still hidden 0.6 s after the
    // release.
    if (PassplayerColidcheck) OnReleaseCall.invoke(PassplayerColidcheck);
    co_await wait(0.5);
    show(PlayerStepSetPass, false);
}

Sequence AdvancedWalkerController::JumpButtonActivation() {
    co_await wait(0.04);
    show(JumpButtonPass, true);
    show(PuchUpButtonPass, false);
    show(JumpTextPass, false);
}

Sequence AdvancedWalkerController::FallingSoundFunc() {
    co_await wait(1.5);
    playSound(sourceFallingDown);
    show(MoveTextPass, false);
    // Chained, so the side bar and head texts go 2 s after the last Jumping step.
    restartSequence("SlowerSideBarHideFunc", SlowerSideBarHideFunc());
}

Sequence AdvancedWalkerController::SlowerSideBarHideFunc() {
    co_await wait(0.5);
    show(SideBarPackPass, false);
    show(PlayerHeadtxtPass, false);
    show(AiHeadTextPass, false);
}

Sequence AdvancedWalkerController::CameraMovementSlower() {
    co_await wait(0.3);
    setCamSlowGate(CammeraPass, true);
}

// ---------------------------------------------------------------- PointerButton

void PointerButton::visitFields(FieldVisitor& v) { JU_FIELD(v, IsPressed); }

// Must list every kind onPointer reacts to.
bool PointerButton::handles(PointerEventKind kind) const {
    return kind == PointerEventKind::Down || kind == PointerEventKind::Up || kind == PointerEventKind::Exit;
}

void PointerButton::onPointer(PointerEventKind kind, const PointerEvent&) {
    if (kind == PointerEventKind::Down) IsPressed = true;
    // Leaving the control counts as letting go; coming back with the pointer still down does not
    // set the flag until a new Down.
    if (kind == PointerEventKind::Up || kind == PointerEventKind::Exit) IsPressed = false;
}

}  // namespace ju::character
