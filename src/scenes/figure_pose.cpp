#include "scenes/figure_pose.h"

#include <cmath>

#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/field.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/transform.h"

namespace ju::scenes {

namespace {
/// speeds (units/s) under which a figure counts as standing, or as neither rising nor falling
constexpr float k_still = 0.5f;
constexpr float k_level = 0.8f;
/// how high over the ground the shadow shrinks to its smallest (units)
constexpr float k_shadowFade = 12.0f;

/// how long a fallen figure takes to come down to the ground under it (s)
constexpr float k_settleTime = 0.45f;

Transform* limb(Object& figure, const char* suffix) {
    for (Transform* child : figure.transform().children())
        if (child->object().name() == figure.name() + suffix) return child;
    return nullptr;
}
}  // namespace

void FigurePose::visitFields(FieldVisitor& v) {
    JU_FIELD(v, shadow);
    JU_FIELD(v, cheerGate);
    JU_FIELD(v, groanGate);
    JU_FIELD(v, fallGateFront);
    JU_FIELD(v, fallGateBack);
    JU_FIELD(v, alwaysCheer);
}

void FigurePose::onStart() {
    m_armL = limb(object(), "ArmL");
    m_armR = limb(object(), "ArmR");
    m_legL = limb(object(), "LegL");
    m_legR = limb(object(), "LegR");
}

void FigurePose::onActivate() {
    m_hasLast = false;
    if (shadow) shadow->setActive(true);
}

void FigurePose::onDeactivate() {
    if (shadow) shadow->setActive(false);
}

FigurePose::Pose FigurePose::choose(const Vec3& velocity) const {
    const Animator* a = object().getComponent<Animator>();
    auto gate = [a](const std::string& name) { return a && !name.empty() && a->getBool(name); };
    if (alwaysCheer || gate(cheerGate)) return Pose::Cheer;
    if (gate(groanGate)) return Pose::Groan;
    if (gate(fallGateFront) || gate(fallGateBack)) return Pose::Down;
    if (velocity.y > k_level) return Pose::Rise;
    if (velocity.y < -k_level) return Pose::Drop;
    if (std::hypot(velocity.x, velocity.z) > k_still) return Pose::Run;
    return Pose::Rest;
}

void FigurePose::apply(Transform* t, const Vec3& euler) {
    if (t && t->localEulerAngles() != euler) t->setLocalEulerAngles(euler);
}

float FigurePose::groundUnder(const Vec3& feet) {
    // The first solid thing straight down from just above the feet, passing through the player's
    // own body (the fallen figure stands in for it right where it is).
    PhysicsWorld& world = engine().service<Physics>().worldOf(object());
    Vec3 from = feet + Vec3(0, 0.3f, 0);
    for (int i = 0; i < 3; ++i) {
        RaycastHit hit;
        if (!world.raycast(from, Vec3(0, -1, 0), 40.0f, hit, k_allLayers, QueryTriggers::Ignore)) break;
        if (!hit.collider || hit.collider->object().tag() != "Player") return hit.point.y;
        from = hit.point - Vec3(0, 0.05f, 0);
    }
    return 0.0f;
}

void FigurePose::onLateFrame() {
    const float dt = engine().time().deltaTime();
    const Vec3 position = transform().position();
    const Vec3 velocity = m_hasLast && dt > 0.0f ? (position - m_last) / dt : Vec3(0.0f);
    m_last = position;
    m_hasLast = true;

    // Arms and legs hang from their shoulders and hips: +X swings a limb forward... down the lane.
    const float t = static_cast<float>(engine().time().time());
    const Pose pose = choose(velocity);
    m_downFor = pose == Pose::Down ? m_downFor + dt : 0.0f;
    switch (pose) {
        case Pose::Rest:
            for (Transform* l : {m_armL, m_armR, m_legL, m_legR}) apply(l, Vec3(0.0f));
            break;
        case Pose::Run: {
            m_phase += std::hypot(velocity.x, velocity.z) * dt * 2.4f;
            const float swing = std::sin(m_phase) * 40.0f;
            apply(m_legL, {swing, 0, 0});
            apply(m_legR, {-swing, 0, 0});
            apply(m_armL, {-swing * 0.8f, 0, 0});
            apply(m_armR, {swing * 0.8f, 0, 0});
            break;
        }
        case Pose::Rise:
            apply(m_armL, {-160, 0, -15});
            apply(m_armR, {-160, 0, 15});
            apply(m_legL, {-40, 0, 0});
            apply(m_legR, {15, 0, 0});
            break;
        case Pose::Drop:
            apply(m_armL, {-20, 0, -100});
            apply(m_armR, {-20, 0, 100});
            apply(m_legL, {-20, 0, -10});
            apply(m_legR, {10, 0, 10});
            break;
        case Pose::Cheer: {
            const float wave = std::sin(t * 9.0f) * 20.0f;
            apply(m_armL, {-165, 0, -25 - wave});
            apply(m_armR, {-165, 0, 25 + wave});
            for (Transform* l : {m_legL, m_legR}) apply(l, Vec3(0.0f));
            break;
        }
        case Pose::Groan:
            apply(m_armL, {-35, 0, 10});
            apply(m_armR, {-35, 0, -10});
            apply(m_legL, {0, 0, -6});
            apply(m_legR, {0, 0, 6});
            break;
        case Pose::Down: {
            apply(m_armL, {-170, 0, -30});
            apply(m_armR, {-170, 0, 30});
            apply(m_legL, {0, 0, -12});
            apply(m_legR, {0, 0, 12});
            // A figure put down where the character touched the stair may be in the air: it
            // comes down to the ground as it tips over, faster and faster.
            const Transform* parent = transform().parent();
            if (!parent) break;
            const Vec3 base = parent->position();
            const float drop = std::max(base.y - groundUnder(base), 0.0f);
            const float k = std::min(m_downFor / k_settleTime, 1.0f);
            Vec3 local = transform().localPosition();
            local.y = -drop * k * k;
            if (transform().localPosition() != local) transform().setLocalPosition(local);
            break;
        }
    }
    placeShadow(transform().position());
}

void FigurePose::placeShadow(const Vec3& feet) {
    if (!shadow) return;
    const float ground = groundUnder(feet);
    const Vec3 at{feet.x, ground + 0.03f, feet.z};
    const float height = std::max(feet.y - ground, 0.0f);
    const float s = std::clamp(1.0f - height / k_shadowFade, 0.45f, 1.0f);
    Transform& st = shadow->transform();
    if (st.position() != at) st.setPosition(at);
    if (st.localScale() != Vec3(s, 1.0f, s)) st.setLocalScale(Vec3(s, 1.0f, s));
}

}  // namespace ju::scenes
