/*
 * Drives a rigid body as a floating character: a ray from the collider's centre measures the
 * height over the ground, and the error becomes a velocity that cancels it within one fixed step.
 * The collider's size and centre set the resting height, so sizing comes before probing.
 * checkForGround has to run before setVelocity, which adds the adjustment the probe left behind.
 * Ceiling contacts arrive separately from the physics world and are held until they are reset.
 */
#include "platform/movement.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/field.h"
#include "platform/object.h"
#include "platform/touch_input.h"

namespace ju {

namespace {
/// How far below the resting height the probe still finds ground, as a share of the step
/// height. Kept far below one jump step (0.2 units), or the adjustment would pull a jump that
/// has just left the ground back down.
constexpr float k_probeSlack = 0.05f;
}  // namespace

// Switched off, the input reads as untouched controls.
float TouchCharacterInput::horizontalInput() {
    return enabled() ? engine().service<TouchInput>().axis("Horizontal") : 0.0f;
}
float TouchCharacterInput::verticalInput() {
    return enabled() ? engine().service<TouchInput>().axis("Vertical") : 0.0f;
}
bool TouchCharacterInput::isJumpKeyPressed() { return enabled() && engine().service<TouchInput>().jumpKeyHeld(); }

// ---------------------------------------------------------------- ground mover

void GroundMover::onCreate() {
    m_collider = object().getComponent<Collider>();
    if (!m_collider) m_collider = &object().addComponent<CapsuleCollider>();
    m_body = object().getComponent<Rigidbody>();
    if (!m_body) m_body = &object().addComponent<Rigidbody>();
    m_body->useGravity = false;
    m_body->freezeRotation = true;
    m_body->isKinematic = false;
    // The character slides along walls; friction would hold it for a step on every touch.
    m_collider->friction = 0.0f;
    recalculateColliderDimensions();
}

void GroundMover::visitFields(FieldVisitor& v) {
    JU_FIELD(v, stepHeightRatio);
    JU_FIELD(v, colliderHeight);
    JU_FIELD(v, colliderThickness);
    JU_FIELD(v, colliderOffset);
    JU_FIELD(v, groundLayers);
}

void GroundMover::recalculateColliderDimensions() {
    if (!m_collider) return;
    const float ratio = std::clamp(stepHeightRatio, 0.0f, 1.0f);
    const float height = colliderHeight * (1.0f - ratio);
    // The bottom rises by the step share while the top stays: height 2, ratio 0.25 and offset y 1
    // give a collider 1.5 tall centred at 1.25, so it spans 0.5 to 2.
    m_collider->center = colliderOffset + Vec3(0.0f, colliderHeight * ratio * 0.5f, 0.0f);
    if (auto* capsule = dynamic_cast<CapsuleCollider*>(m_collider)) {
        capsule->height = height;
        // The physics world makes a capsule at least two radii tall, so a wider radius here would
        // grow back into the step gap.
        capsule->radius = std::min(colliderThickness * 0.5f, height * 0.5f);
    } else if (auto* box = dynamic_cast<BoxCollider*>(m_collider)) {
        box->size = Vec3(colliderThickness, height, colliderThickness);
    } else if (auto* sphere = dynamic_cast<SphereCollider*>(m_collider)) {
        sphere->radius = height * 0.5f;
    }
}

float GroundMover::stepHeight() const {
    // World length of one local unit up, so the scale of the parents counts too.
    const float scaleY = magnitude(transform().transformPoint(k_up) - transform().position());
    return colliderHeight * std::clamp(stepHeightRatio, 0.0f, 1.0f) * scaleY;
}

float GroundMover::restingDistance() const {
    if (!m_collider) return 0.0f;
    const Vec3 origin = transform().transformPoint(m_collider->center);
    return glm::dot(origin - transform().position(), transform().up());
}

float GroundMover::probeRange() const {
    const float step = stepHeight();
    return restingDistance() + step * k_probeSlack + (m_extendedRange ? step : 0.0f);
}

void GroundMover::checkForGround() {
    // Cleared first, so a miss leaves no old adjustment for setVelocity to add; the normal and
    // point keep their last values.
    m_grounded = false;
    m_groundCollider = nullptr;
    m_adjustment = Vec3(0.0f);
    if (!m_collider) return;
    const Vec3 up = transform().up();
    const Vec3 origin = transform().transformPoint(m_collider->center);
    const float rest = restingDistance();
    RaycastHit hit;
    PhysicsWorld& world = engine().service<Physics>().worldOf(object());
    if (!world.raycast(origin, -up, probeRange(), hit, static_cast<uint32_t>(groundLayers), QueryTriggers::Ignore,
                       m_collider))
        return;
    m_grounded = true;
    m_groundNormal = hit.normal;
    m_groundPoint = hit.point;
    m_groundCollider = hit.collider;
    // Resting at 1.25 with a hit at 1.15 and a step of 0.02 s gives 0.1 / 0.02 = 5 units/s upward;
    // a hit beyond the resting distance pulls down.
    m_adjustment = up * ((rest - hit.distance) / engine().time().fixedDeltaTime());
}

void GroundMover::setVelocity(const Vec3& v) {
    if (m_body) m_body->setVelocity(v + m_adjustment);
}

// ---------------------------------------------------------------- ceiling detector

void CeilingDetector::onCollision(const Collision& collision) {
    const Vec3 down = -transform().up();
    // The flag is only set here, so one matching contact is enough and it outlasts the step until
    // resetFlags.
    for (int i = 0; i < collision.contactCount; ++i)
        if (angleBetween(collision.contacts[static_cast<size_t>(i)].normal, down) <= ceilingAngleLimit) m_hit = true;
}

void CeilingDetector::visitFields(FieldVisitor& v) { JU_FIELD(v, ceilingAngleLimit); }

}  // namespace ju
