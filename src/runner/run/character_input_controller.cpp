/*
 * Steers the runner: one-finger swipes become lane changes, jumps and slides, and every frame the
 * model moves toward the target these set. Jumps and slides are measured in track distance instead
 * of time, so their length on the track does not depend on the frame rate. The class also keeps
 * the run's lives and its list of running power-ups, which arrive from the collider or the
 * inventory through UseConsumable and are ticked and removed by PowerupPass. Init and Begin
 * prepare a run, and End takes back what is still in effect.
 */
#include "runner/run/character_input_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/field.h"
#include "platform/object.h"
#include "platform/particles.h"
#include "platform/physics.h"
#include "platform/touch_input.h"
#include "platform/ui.h"
#include "runner/data/character.h"
#include "runner/data/consumable_type.h"
#include "runner/run/character_collider.h"
#include "runner/run/consumable.h"
#include "runner/run/track_manager.h"

namespace ju::runner {

void CharacterInputController::visitFields(FieldVisitor& v) {
    JU_FIELD(v, trackManager);
    JU_FIELD(v, character);
    JU_FIELD(v, characterCollider);
    JU_FIELD(v, blobShadow);
    JU_FIELD(v, laneChangeSpeed);
    JU_FIELD(v, maxLife);
    JU_FIELD(v, inventory);
    JU_FIELD(v, jumpLength);
    JU_FIELD(v, jumpHeight);
    JU_FIELD(v, slideLength);
    JU_FIELD(v, slideSound);
    JU_FIELD(v, powerUpUseSound);
    JU_FIELD(v, powerupSource);
    // the run as a tester follows it
    JU_FIELD(v, m_CurrentLane);
    JU_FIELD(v, m_CurrentLife);
    JU_FIELD(v, m_Coins);
    JU_FIELD(v, m_Premium);
    JU_FIELD(v, m_Jumping);
    JU_FIELD(v, m_Sliding);
}

float CharacterInputController::trackDistance() const { return trackManager ? trackManager->worldDistance() : 0.0f; }

// Without a track the ratio is 0, which leaves jumps and slides at their plain lengths.
float CharacterInputController::trackSpeedRatio() const { return trackManager ? trackManager->speedRatio() : 0.0f; }

void CharacterInputController::playOnce(AudioSource* source, const std::string& clip) {
    if (!source || clip.empty()) return;
    if (const AudioClip* c = engine().service<AudioSystem>().findClip(clip)) source->playOneShot(*c);
}

void CharacterInputController::Init() {
    transform().setPosition(k_StartingPosition);
    m_CurrentLane = k_StartingLane;
    m_TargetPosition = Vec3(0.0f);
    if (characterCollider) characterCollider->transform().setLocalPosition(Vec3(0.0f));
    m_CurrentLife = maxLife;
    m_Audio = object().getComponent<AudioSource>();
    m_ObstacleLayer = Layers::mask({"Obstacle"});
    // Nothing of the last run carries into this one.
    StopSliding();
    StopJumping();
    m_IsSwiping = false;
}

void CharacterInputController::Begin() {
    if (character && character->animator) character->animator->setBool("Dead", false);
    if (characterCollider) characterCollider->Init();
    // Only empties the list; ending and destroying what was in it is the work of End, which has to
    // come first.
    m_ActiveConsumables.clear();
    m_ActiveConsumables.reserve(static_cast<size_t>(ConsumableType::MAX_COUNT));  // room for every kind at once
}

void CharacterInputController::End() {
    // Gives the collider its full height back if the run ended in mid-slide.
    StopSliding();
    StopJumping();
    m_IsSwiping = false;
    CleanConsumable();
}

// Ended comes before destroy because it undoes what the power-up changed elsewhere, such as the
// score modifier. Ended must not take the power-up off the list itself, as the list is being
// walked.
void CharacterInputController::CleanConsumable() {
    for (Consumable* consumable : m_ActiveConsumables) {
        consumable->Ended(*this);
        consumable->object().destroy();
    }
    m_ActiveConsumables.clear();
}

void CharacterInputController::StartRunning() {
    if (!character || !character->animator) return;
    character->animator->play("runStart");
    character->animator->setBool("Moving", true);
}

// The collider calls this on an obstacle hit. A jump under way is then finished by the
// stopped-track branch of move.
void CharacterInputController::StopMoving() {
    if (trackManager) trackManager->StopMove();
    if (character && character->animator) character->animator->setBool("Moving", false);
}

// Sets only the target; move carries the model there over the next frames. A step off either side
// is ignored, and so is any change while the track stands still.
void CharacterInputController::ChangeLane(int direction) {
    if (!trackManager || !trackManager->isMoving()) return;
    const int lane = m_CurrentLane + direction;
    if (lane < 0 || lane > 2) return;
    m_CurrentLane = lane;
    // Lanes 0, 1 and 2 lie around the middle one: with a lane offset of 1.5 they are at -1.5, 0
    // and 1.5.
    m_TargetPosition = Vec3(trackManager->laneOffset * static_cast<float>(lane - 1), 0.0f, 0.0f);
}

void CharacterInputController::Jump() {
    if (m_Jumping) return;
    if (m_Sliding) StopSliding();
    // Jumps get longer as the track speeds up: a jump length of 2 at a speed ratio of 0.5 covers 3
    // units. move uses the same scaling to tell when the jump is over.
    const float length = jumpLength * (trackSpeedRatio() + 1.0f);
    m_JumpStart = trackDistance();
    if (character && character->animator) {
        const float speed = trackManager ? trackManager->speed() : 0.0f;
        // Speed over length is how many such jumps fit in a second, so the animation keeps pace
        // with the distance: at speed 12 and length 3 that is 4, times the constant.
        character->animator->setFloat("JumpSpeed", speed / length * k_TrackSpeedToJumpAnimSpeedRatio);
        character->animator->setBool("Jumping", true);
    }
    if (character) playOnce(m_Audio, character->jumpSound);
    m_Jumping = true;
}

void CharacterInputController::Slide() {
    if (m_Sliding) return;
    // A slide cuts a jump short: without the jump's arc the target is back at lane height, and the
    // model drops toward it.
    if (m_Jumping) StopJumping();
    const float length = slideLength * (trackSpeedRatio() + 1.0f);
    m_SlideStart = trackDistance();
    if (character && character->animator) {
        const float speed = trackManager ? trackManager->speed() : 0.0f;
        // The slide drives the same animator value as the jump. They do not compete for it, since
        // each of the two moves stops the other first.
        character->animator->setFloat("JumpSpeed", speed / length * k_TrackSpeedToSlideAnimSpeedRatio);
        character->animator->setBool("Sliding", true);
    }
    playOnce(m_Audio, slideSound);
    m_Sliding = true;
    if (characterCollider) characterCollider->Slide(true);
}

void CharacterInputController::StopJumping() {
    if (!m_Jumping) return;
    if (character && character->animator) character->animator->setBool("Jumping", false);
    m_Jumping = false;
}

void CharacterInputController::StopSliding() {
    // This check guards the collider too: bringing back a box that was never shrunk would double
    // its height.
    if (!m_Sliding) return;
    if (character && character->animator) character->animator->setBool("Sliding", false);
    m_Sliding = false;
    if (characterCollider) characterCollider->Slide(false);
}

// An item that cannot be used now stays in the inventory. A used one is let go at once, because
// UseConsumable either lists it as running or destroys it.
void CharacterInputController::UseInventory() {
    if (inventory && inventory->CanBeUsed(*this)) {
        UseConsumable(inventory);
        inventory = nullptr;
    }
}

void CharacterInputController::UseConsumable(Consumable* c) {
    if (!c) return;
    if (characterCollider) playOnce(characterCollider->audio(), powerUpUseSound);
    // At most one power-up of each kind runs. Picking up a second magnet starts the first one's
    // time over and destroys the new one without calling its Started.
    for (Consumable* active : m_ActiveConsumables) {
        if (active->GetConsumableType() == c->GetConsumableType()) {
            active->ResetTime();
            c->object().destroy();
            return;
        }
    }
    // The pickup disappears from view but lives on as the running power-up. Being inactive does
    // not stop it, because PowerupPass calls its Tick directly.
    c->object().transform().setParent(&transform(), false);
    c->object().setActive(false);
    m_ActiveConsumables.push_back(c);
    c->Started(*this);
}

// Reuses a dormant effect of the same kind before making another. The match is by kind alone, so a
// kind should always come with the same original.
ParticleEmitter* CharacterInputController::powerUpEffect(const ParticleEmitter& original, ConsumableType kind,
                                                         Transform* parent) {
    for (const PowerUpEffect& e : m_PowerUpEffects) {
        Object& copy = e.emitter->object();
        if (e.kind != kind || copy.activeSelf()) continue;
        const Transform& from = original.transform();
        copy.transform().setParent(parent, false);
        // The copy may last have played under another parent, so its placement is taken from the
        // original again.
        copy.transform().setLocalPosition(from.localPosition());
        copy.transform().setLocalRotation(from.localRotation());
        copy.transform().setLocalScale(from.localScale());
        copy.setActive(true);
        return e.emitter;
    }
    ParticleEmitter* emitter = makePowerUpEffect(original, kind, parent);
    if (emitter) emitter->object().setActive(true);
    return emitter;
}

ParticleEmitter* CharacterInputController::makePowerUpEffect(const ParticleEmitter& original, ConsumableType kind,
                                                             Transform* parent) {
    Object& copy = engine().instantiateInactive(original.object(), parent);
    auto* emitter = copy.getComponent<ParticleEmitter>();
    // The result is null when the copy has no emitter, and powerUpEffect passes that on to its
    // caller.
    if (!emitter) {
        copy.destroy();
        return nullptr;
    }
    // The list keeps pointers to these emitters, so they must not destroy themselves. One that
    // does not loop switches itself off when done and so becomes free for reuse; a looping one has
    // to be switched off by its user.
    emitter->destroyWhenDone = false;
    emitter->deactivateWhenDone = !emitter->loop;
    m_PowerUpEffects.push_back(PowerUpEffect{kind, emitter});
    return emitter;
}

Transform* CharacterInputController::effectParent() {
    // The collider's object is the one that changes lanes and jumps, so effects under it follow
    // the runner.
    return characterCollider ? &characterCollider->transform() : &transform();
}

// Only drops the pointer; PowerupPass has already ended the power-up and destroyed its object.
void CharacterInputController::removeConsumable(Consumable* c) { std::erase(m_ActiveConsumables, c); }

void CharacterInputController::onFrame() {
    // Touches come first so that a swipe moves the model in the same frame.
    readTouches();
    move();
}

void CharacterInputController::readTouches() {
    auto* touches = engine().findService<TouchInput>();
    if (!touches || touches->touchCount() != 1) return;
    const Touch touch = touches->touch(0);
    if (m_IsSwiping) {
        // Both axes are divided by the width, so a swipe needs the same travel in each direction.
        // On a canvas 1000 wide, 12 across and 5 up gives a length of 0.013, past the 0.01 limit,
        // and counts as right because the sideways part is larger. An even diagonal also counts as
        // sideways.
        const Vec2 d = (touch.position - m_StartingTouch) / k_canvasWidth;
        if (glm::length(d) > 0.01f) {
            const char* direction = nullptr;
            if (std::fabs(d.y) <= std::fabs(d.x)) {
                direction = d.x >= 0.0f ? "right" : "left";
                ChangeLane(d.x >= 0.0f ? 1 : -1);
            } else if (d.y < 0.0f) {
                direction = "down";
                Slide();
            } else {
                direction = "up";
                Jump();
            }
            // the window's recording writes the swipe as a script would make it
            touches->noteSwipe(touch.fingerId, direction);
            // One touch makes one move: the finger has to lift and touch again before another
            // swipe is read.
            m_IsSwiping = false;
        }
    }
    // The phase is looked at after the swipe test, so a quick flick whose last movement arrives
    // together with Ended still counts.
    if (touch.phase == TouchPhase::Began) {
        m_StartingTouch = touch.position;
        m_IsSwiping = true;
    } else if (touch.phase == TouchPhase::Ended) {
        m_IsSwiping = false;
    }
}

void CharacterInputController::move() {
    if (!characterCollider) return;
    const float dt = engine().time().deltaTime();
    Vec3 target = m_TargetPosition;
    const float lengthScale = trackSpeedRatio() + 1.0f;

    // A slide begun at distance 100 with length 2 and speed ratio 0.5 ends at 103.
    if (m_Sliding && (trackDistance() - m_SlideStart) / (slideLength * lengthScale) >= 1.0f) StopSliding();

    const bool moving = trackManager && trackManager->isMoving();
    if (m_Jumping) {
        if (moving) {
            const float ratio = (trackDistance() - m_JumpStart) / (jumpLength * lengthScale);
            if (ratio < 1.0f) {
                // Half a sine wave over the jump: a quarter of the way gives about 0.71 of the
                // height, halfway the full height, and the end is back at 0.
                target.y = std::sin(ratio * glm::pi<float>()) * jumpHeight;
            } else {
                StopJumping();
            }
        } else if (engine().time().timeScale() > 0.0f) {
            // The track stopped under a jump (a hit): the target's height (kept at 0 by the
            // lanes) comes down fast, and the jump ends once it is down.
            const float step = k_GroundingSpeed * dt;
            target.y = std::fabs(target.y) <= step ? 0.0f : target.y - std::copysign(step, target.y);
            if (std::fabs(target.y) < 1e-5f) StopJumping();
        }
    }

    Transform& model = characterCollider->transform();
    // One step limit covers sideways and upward movement together, so the model trails the target
    // instead of jumping to it.
    model.setLocalPosition(moveToward(model.localPosition(), target, laneChangeSpeed * dt));

    if (blobShadow) {
        RaycastHit hit;
        const Vec3 origin = model.position() + k_up;
        const PhysicsWorld& world = engine().service<Physics>().worldOf(object());
        // The ray starts above the model and looks for obstacles only, so the shadow lies on top
        // of one the runner is over. Otherwise it goes to the ground, taken to be at height 0,
        // however high the runner is.
        if (world.raycast(origin, -k_up, k_ShadowRaycastDistance, hit, m_ObstacleLayer)) {
            blobShadow->transform().setPosition(hit.point + k_up * k_ShadowGroundOffset);
        } else {
            const Vec3 at = model.position();
            blobShadow->transform().setPosition(Vec3(at.x, k_ShadowGroundOffset, at.z));
        }
    }
}

}  // namespace ju::runner
