/*
 * Keeps one Bullet world per scene and mirrors active colliders into it through proxies, which
 * hold the Bullet shape and object, the settings they were built from and the pose last agreed
 * with the transform. A step takes in changed settings and transforms, advances Bullet, writes
 * dynamic bodies back, then gathers contacts and new trigger overlaps and hands them to components
 * and listeners. Ray and overlap queries read the same proxies, so they see poses as of the last
 * sync or placement. Sorting by creation order and the late freeing of removed proxies keep
 * delivery in a fixed order while callbacks take colliders away.
 */
#include "platform/physics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <btBulletDynamicsCommon.h>

#include "platform/field.h"
#include "platform/object.h"
#include "platform/scene.h"

namespace ju {

namespace {

constexpr float k_gravity = 9.81f;           ///< (units/s²)
constexpr float k_touchDistance = 0.01f;     ///< contact points closer than this touch (units)
constexpr float k_defaultMargin = 0.04f;     ///< Bullet's rounding of box edges (units)
constexpr float k_smallestExtent = 0.0001f;  ///< shapes never shrink below this (units)

btVector3 bt(const Vec3& v) { return {v.x, v.y, v.z}; }
// Bullet's quaternion takes w last and Quat takes it first, so the two conversions list the parts
// in a different order on purpose.
btQuaternion bt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
Vec3 glmOf(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quat glmOf(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

/// the object's scale in the world, ignoring the skew a rotated parent would add
Vec3 worldScale(const Transform& t) {
    // Multiplies the local scales up the chain axis by axis: a child scaled 3 under a parent
    // scaled 2 gives 6, however the parent is turned.
    Vec3 s = t.localScale();
    for (const Transform* p = t.parent(); p; p = p->parent()) s *= p->localScale();
    return s;
}

// The comparisons are inclusive, so boxes that only share a face pass. A ray along an axis has a
// box with no thickness and relies on this.
bool boundsOverlap(const Vec3& aMin, const Vec3& aMax, const Vec3& bMin, const Vec3& bMax) {
    return aMin.x <= bMax.x && aMax.x >= bMin.x && aMin.y <= bMax.y && aMax.y >= bMin.y && aMin.z <= bMax.z &&
           aMax.z >= bMin.z;
}

/// True when two Bullet objects touch or overlap, tested on their current poses.
struct TouchTest final : btCollisionWorld::ContactResultCallback {
    bool touching = false;
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        // Bullet can also report points that are still a little apart; only a distance of zero or
        // less counts as touching here, which is stricter than k_touchDistance for contacts.
        if (point.getDistance() <= 0.0f) touching = true;
        return 0.0f;
    }
};

/// Entry distance of a ray (unit direction) into a sphere, or -1; a start inside is no hit.
float raySphere(const Vec3& origin, const Vec3& dir, const Vec3& centre, float radius) {
    // With a unit direction the hit solves t² + 2bt + c = 0, and the smaller root is the entry.
    // From 5 units in front of a sphere of radius 1: c = 24, b = -5, h = 1, so t = 5 - 1 = 4. A
    // direction of another length would give a wrong distance.
    const Vec3 oc = origin - centre;
    const float c = glm::dot(oc, oc) - radius * radius;
    if (c < 0.0f) return -1.0f;
    const float b = glm::dot(oc, dir);
    const float h = b * b - c;
    if (h < 0.0f) return -1.0f;
    const float t = -b - std::sqrt(h);
    return t >= 0.0f ? t : -1.0f;
}

}  // namespace

namespace detail {

/// A collider's life in a world: its Bullet shape and object and the pose it was given.
struct ColliderProxy {
    PhysicsWorld* world = nullptr;
    Collider* collider = nullptr;
    Transform* transform = nullptr;  ///< the collider's object's
    Rigidbody* body = nullptr;       ///< the rigid body the collider belongs to
    bool drivesBody = false;         ///< it is that body's own collider (a btRigidBody)
    bool dynamic = false;            ///< drives a body that is not kinematic
    bool inBullet = false;           ///< part of Bullet's dynamics world
    bool removed = false;            ///< left the world during a delivery; freed after it
    uint64_t order = 0;              ///< creation order: object id, then component index
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;
    // What the shape and the body were built from, to notice changes.
    Collider::Shape builtShape = Collider::Shape::Box;
    // Holds the component's raw settings, not scaled ones: a box stores its size, a sphere its
    // radius in x, a capsule its radius in x and height in y. syncIn compares against the same
    // layout.
    Vec3 builtSize{0.0f};
    Vec3 builtScale{0.0f};
    Vec3 builtCenter{0.0f};
    float builtFriction = 0.0f;
    float builtMass = 0.0f;
    bool builtGravity = false;
    bool builtKinematic = false;
    bool builtFrozen = false;
    bool builtTrigger = false;
    // The object's pose as last taken from or written to its transform.
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 offset{0.0f};  ///< the scaled centre, in the object's rotated frame
    // The shape's pose and bounds in the world.
    Vec3 shapePosition{0.0f};
    Quat shapeRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 min{0.0f};
    Vec3 max{0.0f};
    /// the transform chain's stamp when the pose was last taken (0: never)
    uint64_t syncedStamp = 0;
    // Shape dimensions as built (units): box half extents, or radius and half segment length.
    Vec3 half{0.0f};
    float radius = 0.0f;
    float halfSegment = 0.0f;

    // The cast holds because rebuild creates a btRigidBody exactly when drivesBody is set; other
    // proxies own a plain btCollisionObject and get null here.
    btRigidBody* rigid() const { return drivesBody ? static_cast<btRigidBody*>(object.get()) : nullptr; }
    bool isTrigger() const { return builtTrigger; }
    Object& owner() const { return collider->object(); }
};

}  // namespace detail

using detail::ColliderProxy;

// ---------------------------------------------------------------- layers

namespace {
// The position in the list is the layer number, so \"Coin\" is 8; the slots after the last name
// are empty views.
constexpr std::array<std::string_view, 32> k_layerNames = {
    "Default", "", "", "", "", "UI", "", "", "Coin", "Obstacle", "PowerUp",
};
}

int Layers::nameToLayer(std::string_view name) {
    // Unnamed slots hold empty text, so without this check an empty name would match slot 1.
    if (name.empty()) return -1;
    for (size_t i = 0; i < k_layerNames.size(); ++i)
        if (k_layerNames[i] == name) return static_cast<int>(i);
    return -1;
}

std::string_view Layers::layerToName(int layer) {
    return layer >= 0 && layer < 32 ? k_layerNames[static_cast<size_t>(layer)] : std::string_view();
}

// Unknown names add no bit. \"Coin\" and \"Obstacle\" give bits 8 and 9, so the mask is 256 + 512
// = 768.
uint32_t Layers::mask(std::initializer_list<std::string_view> names) {
    uint32_t m = 0;
    for (std::string_view n : names)
        if (int layer = nameToLayer(n); layer >= 0) m |= 1u << layer;
    return m;
}

// ---------------------------------------------------------------- components

Collider::Collider(const Collider& other)
    : Component(other), center(other.center), isTrigger(other.isTrigger), friction(other.friction) {}

Collider::~Collider() = default;

// The search starts at the collider's own object and goes up, so the nearest body wins and a
// collider on a child belongs to its parent's body.
Rigidbody* Collider::attachedRigidbody() const { return object().getComponentInParent<Rigidbody>(); }

// Outside a world both corners are zero, which reads as a point at the origin and not as an empty
// box.
void Collider::bounds(Vec3& min, Vec3& max) const {
    min = m_proxy ? m_proxy->min : Vec3(0.0f);
    max = m_proxy ? m_proxy->max : Vec3(0.0f);
}

void Collider::onActivate() { engine().service<Physics>().worldOf(object()).add(*this); }

// Goes through the proxy's own world and not the object's scene, since the object may have been
// moved to another scene after it was added.
void Collider::onDeactivate() {
    if (m_proxy) m_proxy->world->remove(*this);
}

void Collider::visitFields(FieldVisitor& v) {
    JU_FIELD(v, center);
    JU_FIELD(v, isTrigger);
    JU_FIELD(v, friction);
}

void BoxCollider::visitFields(FieldVisitor& v) {
    Collider::visitFields(v);
    JU_FIELD(v, size);
}

void SphereCollider::visitFields(FieldVisitor& v) {
    Collider::visitFields(v);
    JU_FIELD(v, radius);
}

void CapsuleCollider::visitFields(FieldVisitor& v) {
    Collider::visitFields(v);
    JU_FIELD(v, radius);
    JU_FIELD(v, height);
}

// m_body is left out because the proxy belongs to the original. velocity() is read in place of
// m_velocity, since a live dynamic body keeps its current velocity in Bullet.
Rigidbody::Rigidbody(const Rigidbody& other)
    : ComponentOf(other), mass(other.mass), useGravity(other.useGravity), isKinematic(other.isKinematic),
      freezeRotation(other.freezeRotation), m_velocity(other.velocity()) {}

Vec3 Rigidbody::velocity() const {
    if (m_body && m_body->dynamic) return glmOf(m_body->rigid()->getLinearVelocity());
    return m_velocity;
}

void Rigidbody::setVelocity(const Vec3& v) {
    // Stored even when Bullet has the body, because rebuild takes this value as the starting
    // velocity of a body that was not in a world or was not dynamic.
    m_velocity = v;
    if (m_body && m_body->dynamic) m_body->rigid()->setLinearVelocity(bt(v));
}

Vec3 Rigidbody::position() const { return transform().position(); }

// The transform moves first and the proxy is then placed from what the transform reports. At the
// next step follow() finds the two poses equal and does not place the body again.
void Rigidbody::setPosition(const Vec3& world) {
    transform().setPosition(world);
    if (!m_body) return;
    // Placed at once, so queries made before the next step already see it there.
    m_body->world->place(*m_body, transform().position(), transform().rotation(), true);
}

// A collider that entered the world before this body existed has a proxy without a body. Removing
// and adding it makes add() look the body up again, so the proxy becomes a driver or a member of
// the body.
void Rigidbody::onActivate() {
    for (size_t i = 0; i < object().components().size(); ++i)
        if (auto* c = dynamic_cast<Collider*>(object().components()[i].get()); c && c->m_proxy && !c->m_proxy->body) {
            PhysicsWorld& w = *c->m_proxy->world;
            w.remove(*c);
            w.add(*c);
        }
}

void Rigidbody::visitFields(FieldVisitor& v) {
    JU_FIELD(v, mass);
    JU_FIELD(v, useGravity);
    JU_FIELD(v, isKinematic);
    JU_FIELD(v, freezeRotation);
}

// ---------------------------------------------------------------- subscriptions

TriggerSubscription::TriggerSubscription(TriggerSubscription&& other) noexcept
    : m_physics(other.m_physics), m_id(other.m_id) {
    // The emptied source makes its own reset() do nothing, so the listener is dropped once, by the
    // new holder.
    other.m_physics = nullptr;
}

TriggerSubscription& TriggerSubscription::operator=(TriggerSubscription&& other) noexcept {
    if (this != &other) {
        // The subscription held so far has to end before its id is overwritten; afterwards nothing
        // could remove that listener.
        reset();
        m_physics = other.m_physics;
        m_id = other.m_id;
        other.m_physics = nullptr;
    }
    return *this;
}

void TriggerSubscription::reset() {
    if (m_physics) m_physics->unlisten(m_id);
    m_physics = nullptr;
}

// ---------------------------------------------------------------- world

struct PhysicsWorld::Bullet {
    // The order of these members matters: the dispatcher is built from config and the world from
    // all four others. Destruction runs the other way, so the world goes before the parts it
    // points to.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
};

PhysicsWorld::PhysicsWorld(Engine& engine) : m_engine(engine), m_bullet(std::make_unique<Bullet>()) {
    m_bullet->world.setGravity(btVector3(0.0f, -k_gravity, 0.0f));
    // Static bounds are refreshed when something moves them, not in every step.
    m_bullet->world.setForceUpdateAllAabbs(false);
    m_colliders.reserve(64);
    m_bodies.reserve(8);
    m_pairs.reserve(16);
    m_graveyard.reserve(64);  // what one delivery removes (coins taken in one step), so taking them allocates nothing
    m_current.reserve(16);
    m_entries.reserve(16);
    m_contacts.reserve(16);
}

PhysicsWorld::~PhysicsWorld() {
    // Clears the links from components back to the proxies. Colliders can outlive this world, and
    // add() returns at once while m_proxy is set, so onSceneUnloading depends on this to move them
    // to another world.
    for (ColliderProxy* p : m_colliders) {
        if (p->inBullet) m_bullet->world.removeCollisionObject(p->object.get());
        if (p->collider->m_proxy == p) p->collider->m_proxy = nullptr;
        if (p->body && p->body->m_body == p) p->body->m_body = nullptr;
        delete p;
    }
    for (ColliderProxy* p : m_graveyard) delete p;
}

Vec3 PhysicsWorld::gravity() const { return glmOf(m_bullet->world.getGravity()); }

void PhysicsWorld::add(Collider& collider) {
    if (collider.m_proxy) return;
    auto* p = new ColliderProxy;
    p->world = this;
    p->collider = &collider;
    p->transform = &collider.object().transform();
    const auto& components = collider.object().components();
    size_t index = 0;
    while (index < components.size() && components[index].get() != &collider) ++index;
    // The object id fills the upper bits and the component index the lower 16: object 3, component
    // 2 gives 3 * 65536 + 2 = 196610. Comparing orders therefore compares objects first and
    // components second.
    p->order = (collider.object().id() << 16) | static_cast<uint64_t>(index);
    p->body = collider.attachedRigidbody();
    // Only the first collider added on the body's own object drives it. A second one there finds
    // m_body taken, and one on a child object fails the object test; both get a plain collision
    // object that follows the transform.
    p->drivesBody = p->body && &p->body->object() == &collider.object() && !p->body->m_body;
    collider.m_proxy = p;
    if (p->drivesBody) p->body->m_body = p;
    m_colliders.push_back(p);
    // Holds the colliders that belong to a body, not just the drivers, so a child's collider can
    // enter volumes too.
    if (p->body) m_bodies.push_back(p);
    rebuild(*p);
}

void PhysicsWorld::remove(Collider& collider) {
    ColliderProxy* p = collider.m_proxy;
    if (!p) return;
    collider.m_proxy = nullptr;
    if (p->drivesBody && p->body) {
        // Bullet has the newest velocity and is about to lose the body, so it is saved for a later
        // add(), which starts the new body with it.
        if (p->dynamic) p->body->m_velocity = glmOf(p->rigid()->getLinearVelocity());
        p->body->m_body = nullptr;
    }
    // Bullet keeps plain pointers to its objects, so the object has to leave before the proxy that
    // owns it is freed.
    if (p->inBullet) m_bullet->world.removeCollisionObject(p->object.get());
    p->inBullet = false;
    std::erase(m_colliders, p);
    std::erase(m_bodies, p);
    // Leaving ends every overlap, so coming back is a new entry.
    std::erase_if(m_pairs, [&](const Pair& pair) { return pair.volume == p || pair.other == p; });
    p->removed = true;
    // During a delivery the entry and contact lists still point to this proxy. It is parked with
    // its removed flag set, which the delivery checks, and step() frees it once both deliveries
    // are done.
    if (m_delivering)
        m_graveyard.push_back(p);
    else
        delete p;
}

// Builds the Bullet shape and object anew from the component's present settings, for add() and for
// syncIn() when a setting has changed that cannot be altered in place. The proxy itself stays, so
// pairs that point to it remain valid.
void PhysicsWorld::rebuild(ColliderProxy& p) {
    Collider& c = *p.collider;
    Transform& t = c.transform();
    Rigidbody* rb = p.drivesBody ? p.body : nullptr;
    // Read before the old object is replaced below, so a change of size or mass in mid-flight does
    // not stop the body.
    const Vec3 velocity =
        p.object && p.dynamic ? glmOf(p.rigid()->getLinearVelocity()) : (rb ? rb->m_velocity : Vec3(0.0f));
    if (p.inBullet) m_bullet->world.removeCollisionObject(p.object.get());
    p.inBullet = false;
    p.syncedStamp = t.chainStamp();

    const Vec3 scale = worldScale(t);
    const Vec3 absScale = glm::abs(scale);
    p.builtShape = c.shape();
    p.builtScale = scale;
    p.builtCenter = c.center;
    p.builtFriction = c.friction;
    p.builtTrigger = c.isTrigger;
    // Scaled but not yet rotated: centre y 1.25 at scale 2 gives 2.5. place() turns it with the
    // object, and writeBack subtracts it again.
    p.offset = c.center * scale;
    switch (p.builtShape) {
        case Collider::Shape::Box: {
            const Vec3 size = static_cast<BoxCollider&>(c).size;
            p.builtSize = size;
            p.half = glm::max(glm::abs(size) * absScale * 0.5f, Vec3(k_smallestExtent));
            auto box = std::make_unique<btBoxShape>(bt(p.half));
            // Thin boxes get a margin of a fifth of their smallest half extent: 0.1 gives 0.02.
            // The limit of 0.2 is where a fifth equals k_defaultMargin, so the margin does not
            // jump there.
            const float smallest = std::min({p.half.x, p.half.y, p.half.z});
            if (smallest < 5.0f * k_defaultMargin) box->setMargin(smallest * 0.2f);
            p.shape = std::move(box);
            break;
        }
        case Collider::Shape::Sphere: {
            const float r = static_cast<SphereCollider&>(c).radius;
            p.builtSize = Vec3(r, 0.0f, 0.0f);
            // A sphere stays round under uneven scale by taking the largest axis: radius 0.5 at
            // scale (1, 2, 1) becomes 1.
            p.radius = std::max(std::abs(r) * std::max({absScale.x, absScale.y, absScale.z}), k_smallestExtent);
            p.halfSegment = 0.0f;
            p.shape = std::make_unique<btSphereShape>(p.radius);
            break;
        }
        case Collider::Shape::Capsule: {
            const auto& capsule = static_cast<CapsuleCollider&>(c);
            p.builtSize = Vec3(capsule.radius, capsule.height, 0.0f);
            p.radius = std::max(std::abs(capsule.radius) * std::max(absScale.x, absScale.z), k_smallestExtent);
            // The height includes the round ends and cannot be less than two radii. Radius 0.5 and
            // height 1.5 leave a half segment of 0.25; height 0.6 is raised to 1 and leaves 0,
            // which is a plain sphere.
            const float height = std::max(std::abs(capsule.height) * absScale.y, 2.0f * p.radius);
            p.halfSegment = height * 0.5f - p.radius;
            // Bullet expects the length of the straight part without the ends, hence twice the
            // half segment and not the height.
            p.shape = std::make_unique<btCapsuleShape>(p.radius, 2.0f * p.halfSegment);
            break;
        }
    }

    p.builtMass = rb ? rb->mass : 0.0f;
    p.builtGravity = rb && rb->useGravity;
    p.builtKinematic = rb && rb->isKinematic;
    p.builtFrozen = rb && rb->freezeRotation;
    p.dynamic = rb && !rb->isKinematic;

    if (rb) {
        // Bullet treats a mass of zero as immovable, so a dynamic body gets at least a tiny mass,
        // while a kinematic one is given zero on purpose.
        const float mass = p.dynamic ? std::max(rb->mass, 0.0001f) : 0.0f;
        btVector3 inertia(0.0f, 0.0f, 0.0f);
        // The inertia left at zero for a frozen body means Bullet does not turn it under torque.
        if (p.dynamic && !rb->freezeRotation) p.shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, p.shape.get(), inertia);
        info.m_friction = c.friction;
        info.m_restitution = 0.0f;
        p.object = std::make_unique<btRigidBody>(info);
    } else {
        p.object = std::make_unique<btCollisionObject>();
        p.object->setCollisionShape(p.shape.get());
        p.object->setFriction(c.friction);
    }
    btCollisionObject& o = *p.object;
    // collectContacts finds its way back from Bullet's object to the proxy through this pointer.
    o.setUserPointer(&p);
    if (p.isTrigger()) o.setCollisionFlags(o.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);

    p.position = t.position();
    p.rotation = t.rotation();
    // inBullet is still false, so this only sets the pose and bounds; the object is then already
    // in its place when the world takes it in below.
    place(p, p.position, p.rotation, true);
    if (rb) {
        btRigidBody& body = *p.rigid();
        if (p.builtKinematic) body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        if (rb->freezeRotation) body.setAngularFactor(0.0f);
        // Code drives these bodies; a sleeping body would ignore the velocity it is given.
        body.setActivationState(DISABLE_DEACTIVATION);
        if (p.dynamic) {
            // A dynamic volume moves but meets nothing.
            if (p.isTrigger())
                m_bullet->world.addRigidBody(&body, 0, 0);
            else
                m_bullet->world.addRigidBody(&body);
            p.inBullet = true;
            // Has to follow addRigidBody, which gives the body the world's gravity and would
            // overwrite a value set earlier.
            body.setGravity(p.builtGravity ? m_bullet->world.getGravity() : btVector3(0.0f, 0.0f, 0.0f));
            body.setLinearVelocity(bt(velocity));
        } else if (!p.isTrigger()) {
            // A kinematic volume skips this branch and stays out of Bullet's world;
            // findTriggerPairs tests it directly.
            m_bullet->world.addRigidBody(&body);
            p.inBullet = true;
        }
    } else if (!p.isTrigger()) {
        o.setCollisionFlags(o.getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
        // Sleeping objects are left out of Bullet's bounds update in each step because the forced
        // update is switched off. place() therefore has to refresh the bounds itself whenever such
        // an object moves.
        o.setActivationState(ISLAND_SLEEPING);
        m_bullet->world.addCollisionObject(&o, btBroadphaseProxy::StaticFilter,
                                           btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        p.inBullet = true;
    }
}

// Sets the pose in the proxy and in Bullet together with the bounds that queries and trigger tests
// use. It leaves the transform and syncedStamp alone, which are up to the caller.
void PhysicsWorld::place(ColliderProxy& p, const Vec3& position, const Quat& rotation, bool teleport) {
    p.position = position;
    p.rotation = rotation;
    // An unturned object at (2, 0, 0) with offset (0, 1.25, 0) puts the shape at (2, 1.25, 0).
    p.shapePosition = position + rotation * p.offset;
    p.shapeRotation = rotation;
    btTransform pose(bt(rotation), bt(p.shapePosition));
    btCollisionObject& o = *p.object;
    o.setWorldTransform(pose);
    // A kinematic body keeps its previous pose as the interpolation one, so Bullet gives it the
    // velocity of the move and it pushes what it meets.
    if (teleport || !p.drivesBody || p.dynamic) o.setInterpolationWorldTransform(pose);
    btVector3 min, max;
    p.shape->getAabb(pose, min, max);
    p.min = glmOf(min);
    p.max = glmOf(max);
    if (p.inBullet) m_bullet->world.updateSingleAabb(&o);
}

// Brings one proxy up to date with its component before Bullet steps. A changed setting leads to a
// rebuild, which also takes in the pose; otherwise a move alone is passed to follow().
void PhysicsWorld::syncIn(ColliderProxy& p) {
    Collider& c = *p.collider;
    Transform& t = *p.transform;
    // A collider whose transforms have not changed since the last look has kept its pose and
    // scale: only its own settings can have changed (its kind of shape is its class, for life).
    const uint64_t stamp = t.chainStamp();
    const bool moved = stamp != p.syncedStamp;
    bool changed = c.center != p.builtCenter || c.isTrigger != p.builtTrigger || c.friction != p.builtFriction ||
                   (moved && worldScale(t) != p.builtScale);
    if (!changed) {
        switch (p.builtShape) {
            case Collider::Shape::Box: changed = static_cast<BoxCollider&>(c).size != p.builtSize; break;
            case Collider::Shape::Sphere: changed = static_cast<SphereCollider&>(c).radius != p.builtSize.x; break;
            case Collider::Shape::Capsule: {
                const auto& capsule = static_cast<CapsuleCollider&>(c);
                changed = capsule.radius != p.builtSize.x || capsule.height != p.builtSize.y;
                break;
            }
        }
    }
    if (!changed && p.drivesBody) {
        const Rigidbody& rb = *p.body;
        changed = rb.mass != p.builtMass || rb.isKinematic != p.builtKinematic || rb.freezeRotation != p.builtFrozen;
        // Gravity is the one body setting that can be switched on the live Bullet body; the others
        // feed its mass, flags or inertia and need a rebuild.
        if (!changed && rb.useGravity != p.builtGravity && p.dynamic) {
            p.builtGravity = rb.useGravity;
            p.rigid()->setGravity(rb.useGravity ? m_bullet->world.getGravity() : btVector3(0.0f, 0.0f, 0.0f));
        }
    }
    if (changed) {
        rebuild(p);
        p.syncedStamp = stamp;
        return;
    }
    if (moved) follow(p, stamp);
}

void PhysicsWorld::follow(ColliderProxy& p, uint64_t stamp) {
    p.syncedStamp = stamp;
    const Vec3 position = p.transform->position();
    const Quat rotation = p.transform->rotation();
    // The stamp can also differ because writeBack or setPosition moved the transform. The stored
    // pose then matches already, and placing it again would be taken for a move by code.
    if (position == p.position && rotation == p.rotation) return;
    // A dynamic body whose transform was moved by code is teleported; it keeps its velocity.
    place(p, position, rotation, p.dynamic);
}

void PhysicsWorld::writeBack(ColliderProxy& p) {
    const btTransform& pose = p.object->getWorldTransform();
    Transform& t = p.collider->transform();
    // A frozen body keeps the rotation last taken from its transform, so the transform's rotation
    // is not written at all.
    const Quat rotation = p.builtFrozen ? p.rotation : glmOf(pose.getRotation());
    // Undoes what place() did: a shape centre at height 1.25 with an offset of 1.25 puts the
    // object back at 0.
    const Vec3 position = glmOf(pose.getOrigin()) - rotation * p.offset;
    t.setPosition(position);
    if (!p.builtFrozen) t.setRotation(rotation);
    // Remember the pose as the transform reports it, so only a move by code reads as a teleport.
    p.position = t.position();
    p.rotation = t.rotation();
    p.shapePosition = glmOf(pose.getOrigin());
    p.shapeRotation = glmOf(pose.getRotation());
    btVector3 min, max;
    p.shape->getAabb(pose, min, max);
    p.min = glmOf(min);
    p.max = glmOf(max);
}

// Advances this world by one fixed step. The order matters: settings go in before Bullet runs,
// poses come out before contacts and overlaps are gathered, and callbacks run last, when both
// lists are complete.
void PhysicsWorld::step(float dt) {
    for (size_t i = 0; i < m_colliders.size(); ++i) syncIn(*m_colliders[i]);
    // maxSubSteps 0: exactly one Bullet step of dt, with no time carried over.
    m_bullet->world.stepSimulation(dt, 0);
    bool wroteBack = false;
    for (ColliderProxy* p : m_colliders)
        if (p->dynamic) {
            writeBack(*p);
            wroteBack = true;
        }
    // Colliders riding on a body's children follow the pose it has just written. Nothing else
    // has run since the settings were looked at, so only a move is left to take.
    if (wroteBack)
        for (size_t i = 0; i < m_colliders.size(); ++i) {
            ColliderProxy& p = *m_colliders[i];
            if (p.dynamic) continue;
            const uint64_t stamp = p.transform->chainStamp();
            if (stamp != p.syncedStamp) follow(p, stamp);
        }
    collectContacts();
    findTriggerPairs();
    // From here remove() parks proxies. They are freed only after both deliveries, because a
    // collider removed by an entry callback may still be named in m_contacts.
    m_delivering = true;
    deliverEntries();
    deliverContacts();
    m_delivering = false;
    for (ColliderProxy* p : m_graveyard) delete p;
    m_graveyard.clear();
}

namespace {
using Pair = PhysicsWorld::Pair;
// Volume first, then the other collider. The search for new entries depends on both lists being
// sorted by this rule.
bool pairBefore(const Pair& a, const Pair& b) {
    if (a.volume->order != b.volume->order) return a.volume->order < b.volume->order;
    return a.other->order < b.other->order;
}
bool samePair(const Pair& a, const Pair& b) { return a.volume == b.volume && a.other == b.other; }
}  // namespace

// Lists the present overlaps between volumes and colliders that belong to a body, then keeps as
// entries those that were not there in the last step. Two colliders without a body are never
// compared.
void PhysicsWorld::findTriggerPairs() {
    m_current.clear();
    for (ColliderProxy* b : m_bodies) {
        for (ColliderProxy* o : m_colliders) {
            // Colliders of one body do not enter each other, so a character's own volumes do not
            // report the character.
            if (o == b || o->body == b->body) continue;
            if (!b->isTrigger() && !o->isTrigger()) continue;
            // Both colliders are in m_bodies, so the pair comes up twice. With orders 5 and 9 it
            // is taken when b is 5 and skipped when b is 9.
            if (o->body && o->order < b->order) continue;  // two bodies: met once, from the earlier
            if (!boundsOverlap(b->min, b->max, o->min, o->max)) continue;
            TouchTest test;
            // Tests the two objects directly and works without either being in Bullet's world,
            // which static and kinematic volumes are not.
            m_bullet->world.contactPairTest(b->object.get(), o->object.get(), test);
            if (!test.touching) continue;
            // When both are volumes, the one with the lower order takes the volume's place. A
            // fixed choice gives the pair the same form in every step; otherwise a lasting overlap
            // could look like a new entry.
            const bool bIsVolume = b->isTrigger() && (!o->isTrigger() || b->order < o->order);
            m_current.push_back(bIsVolume ? Pair{b, o} : Pair{o, b});
        }
    }
    std::sort(m_current.begin(), m_current.end(), pairBefore);
    // m_pairs is sorted the same way: the entries are the pairs it does not hold.
    m_entries.clear();
    // Walks both sorted lists together, so j only moves forward. If the last step held A and C and
    // this one holds A, B and C, only B becomes an entry.
    size_t j = 0;
    for (const Pair& pair : m_current) {
        while (j < m_pairs.size() && pairBefore(m_pairs[j], pair)) ++j;
        if (j < m_pairs.size() && samePair(m_pairs[j], pair)) continue;
        m_entries.push_back(pair);
    }
    // The present overlaps become the list for the next step. A pair that has come apart is not in
    // it, so touching again counts as a new entry. Swapping keeps the memory of both lists.
    m_pairs.swap(m_current);
}

void PhysicsWorld::collectContacts() {
    m_contacts.clear();
    btCollisionDispatcher& dispatcher = m_bullet->dispatcher;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        auto* a = static_cast<ColliderProxy*>(m->getBody0()->getUserPointer());
        auto* b = static_cast<ColliderProxy*>(m->getBody1()->getUserPointer());
        if (!a || !b || a->isTrigger() || b->isTrigger()) continue;
        ContactEvent event{a, b, 0, {}};
        for (int k = 0; k < m->getNumContacts() && event.count < 4; ++k) {
            const btManifoldPoint& point = m->getContactPoint(k);
            // Bullet keeps points that have come slightly apart; those within 0.01 still count, so
            // a resting contact is not lost to tiny gaps.
            if (point.getDistance() > k_touchDistance) continue;
            // Bullet's normal lies on b and points toward a.
            event.points[static_cast<size_t>(event.count++)] =
                ContactPoint{glmOf(point.getPositionWorldOnA()), glmOf(point.m_normalWorldOnB), point.getDistance()};
        }
        if (event.count == 0) continue;
        // The earlier collider becomes a. After a swap the normals are turned round, so they still
        // point toward a, which deliverContacts relies on.
        if (b->order < a->order) {
            std::swap(event.a, event.b);
            for (int k = 0; k < event.count; ++k) event.points[static_cast<size_t>(k)].normal *= -1.0f;
        }
        m_contacts.push_back(event);
    }
    // Bullet's own order of manifolds says nothing about creation order, so the events are sorted
    // to fix the order of the callbacks.
    std::sort(m_contacts.begin(), m_contacts.end(), [](const ContactEvent& x, const ContactEvent& y) {
        if (x.a->order != y.a->order) return x.a->order < y.a->order;
        return x.b->order < y.b->order;
    });
}

namespace {

template <class F>
void forEachReceiver(Object& object, F&& f) {
    // Walks by index and reads the size each time, because a callback may add a component and make
    // the list move in memory.
    const auto& components = object.components();
    for (size_t i = 0; i < components.size(); ++i) {
        Component& c = *components[i];
        if (c.isActive() && c.started()) f(c);
    }
}

}  // namespace

// Reports each new overlap to both sides: first to the components on the collider's object, then
// to those on its body's object, then to listeners subscribed to either. Any callback may take one
// of the two colliders out of the world, so the removed flags are checked again before each call.
void PhysicsWorld::deliverEntries() {
    Physics& physics = m_engine.service<Physics>();
    auto side = [&](ColliderProxy& self, ColliderProxy& other) {
        if (self.removed || other.removed) return;
        Object& own = self.owner();
        // Stays null when the body sits on the collider's own object, so those components are not
        // called twice.
        Object* bodyObject = self.body && &self.body->object() != &own ? &self.body->object() : nullptr;
        forEachReceiver(own, [&](Component& c) {
            if (!self.removed && !other.removed) c.onTriggerEntry(*other.collider);
        });
        if (bodyObject)
            forEachReceiver(*bodyObject, [&](Component& c) {
                if (!self.removed && !other.removed) c.onTriggerEntry(*other.collider);
            });
        const uint64_t ownId = own.id();
        const uint64_t bodyId = bodyObject ? bodyObject->id() : ownId;
        // A callback may subscribe a new listener and make this list grow, so it is walked by
        // index and l is not used after the call.
        for (size_t i = 0; i < physics.m_listeners.size(); ++i) {
            const Physics::Listener& l = physics.m_listeners[i];
            if (!l.listener || (l.sourceObjectId != ownId && l.sourceObjectId != bodyId)) continue;
            if (self.removed || other.removed) return;
            if (l.listener->isActive() && l.listener->started()) l.listener->onTriggerEntry(*other.collider);
        }
    };
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const Pair pair = m_entries[i];
        if (pair.volume->removed || pair.other->removed) continue;
        m_engine.observer().onTrigger(pair.other->owner(), pair.volume->owner());
        // The collider that enters hears of it before the volume. If its callback removes either
        // one, the second call returns at once.
        side(*pair.other, *pair.volume);
        side(*pair.volume, *pair.other);
    }
    m_entries.clear();
}

// Unlike trigger entries, contacts are reported in every step in which they last. Each side gets a
// copy with normals pointing toward itself, which is why the sign differs; CeilingDetector
// compares these normals with its down axis.
void PhysicsWorld::deliverContacts() {
    auto side = [&](ColliderProxy& self, ColliderProxy& other, const ContactEvent& e, float sign) {
        if (self.removed || other.removed) return;
        Collision collision;
        collision.collider = other.collider;
        collision.thisCollider = self.collider;
        collision.contactCount = e.count;
        for (int k = 0; k < e.count; ++k) {
            collision.contacts[static_cast<size_t>(k)] = e.points[static_cast<size_t>(k)];
            collision.contacts[static_cast<size_t>(k)].normal *= sign;
        }
        Object& own = self.owner();
        forEachReceiver(own, [&](Component& c) {
            if (!self.removed && !other.removed) c.onCollision(collision);
        });
        if (self.body && &self.body->object() != &own)
            forEachReceiver(self.body->object(), [&](Component& c) {
                if (!self.removed && !other.removed) c.onCollision(collision);
            });
    };
    for (const ContactEvent& e : m_contacts) {
        side(*e.a, *e.b, e, 1.0f);
        side(*e.b, *e.a, e, -1.0f);
    }
}

// ---------------------------------------------------------------- queries

namespace {

// The layer is read from the object at the time of the query, so a change of layer counts at once.
// Layer 8 passes a mask of 768, layer 5 does not.
bool passes(const ColliderProxy& p, uint32_t layerMask, QueryTriggers triggers, const Collider* ignore) {
    if (p.collider == ignore) return false;
    if (triggers == QueryTriggers::Ignore && p.isTrigger()) return false;
    return (layerMask >> p.owner().layer()) & 1u;
}

/// Entry distance of a unit ray into the proxy's shape, with the normal there, or -1.
float rayShape(const ColliderProxy& p, const Vec3& origin, const Vec3& dir, Vec3& normal) {
    const Quat inverse = glm::inverse(p.shapeRotation);
    // The ray is moved into the shape's own frame, where a box is aligned to the axes and a
    // capsule stands along y. Rotation keeps lengths, so the distance found is also the distance
    // in the world.
    const Vec3 o = inverse * (origin - p.shapePosition);
    const Vec3 d = inverse * dir;
    Vec3 localNormal(0.0f);
    float t = -1.0f;
    switch (p.builtShape) {
        case Collider::Shape::Box: {
            // Cuts the ray with the three pairs of faces; it is inside the box from the latest
            // entry to the earliest exit. From z = -5 toward +z with half extent 1, z gives 4 and
            // 6, so the entry is at 4 with normal -z.
            float enter = -std::numeric_limits<float>::infinity();
            float leave = std::numeric_limits<float>::infinity();
            int axis = -1;
            for (int k = 0; k < 3; ++k) {
                // A ray parallel to a pair of faces would divide by zero. It either runs between
                // them the whole way or misses the box.
                if (d[k] == 0.0f) {
                    if (o[k] < -p.half[k] || o[k] > p.half[k]) return -1.0f;
                    continue;
                }
                float t0 = (-p.half[k] - o[k]) / d[k];
                float t1 = (p.half[k] - o[k]) / d[k];
                if (t0 > t1) std::swap(t0, t1);
                if (t0 > enter) {
                    enter = t0;
                    axis = k;
                }
                leave = std::min(leave, t1);
                if (enter > leave) return -1.0f;
            }
            if (axis < 0 || enter < 0.0f) return -1.0f;  // starts inside
            t = enter;
            localNormal[axis] = d[axis] > 0.0f ? -1.0f : 1.0f;
            break;
        }
        case Collider::Shape::Sphere:
        case Collider::Shape::Capsule: {
            // A capsule is its two end spheres and the side of the cylinder between them; the
            // ray's first entry into any of them is its entry into the capsule.
            const Vec3 a(0.0f, -p.halfSegment, 0.0f);
            const Vec3 b(0.0f, p.halfSegment, 0.0f);
            const float y = std::clamp(o.y, -p.halfSegment, p.halfSegment);
            const Vec3 nearest(0.0f, y, 0.0f);
            if (glm::dot(o - nearest, o - nearest) < p.radius * p.radius) return -1.0f;  // starts inside
            t = std::numeric_limits<float>::infinity();
            for (const Vec3& end : {a, b}) {
                const float s = raySphere(o, d, end, p.radius);
                if (s >= 0.0f && s < t) t = s;
            }
            // The side is a circle seen along y, so only x and z count. Radius 0.5 and a start 3
            // units away, heading straight in, give od = -3, oo = 8.75, h = 0.25 and s = 3 - 0.5 =
            // 2.5. A ray along y has dd = 0 and can only meet the end spheres.
            const float dd = d.x * d.x + d.z * d.z;
            if (p.halfSegment > 0.0f && dd > 0.0f) {
                const float od = o.x * d.x + o.z * d.z;
                const float oo = o.x * o.x + o.z * o.z - p.radius * p.radius;
                const float h = od * od - dd * oo;
                if (h >= 0.0f) {
                    const float s = (-od - std::sqrt(h)) / dd;
                    const float hitY = o.y + s * d.y;
                    // Beyond the straight part the cylinder does not exist, and the end spheres
                    // decide there.
                    if (s >= 0.0f && s < t && hitY >= -p.halfSegment && hitY <= p.halfSegment) t = s;
                }
            }
            if (t == std::numeric_limits<float>::infinity()) return -1.0f;
            const Vec3 hit = o + d * t;
            // The normal points away from the nearest point of the inner segment, which is right
            // for the side and for both ends.
            localNormal = normalised(hit - Vec3(0.0f, std::clamp(hit.y, -p.halfSegment, p.halfSegment), 0.0f));
            break;
        }
    }
    normal = p.shapeRotation * localNormal;
    return t;
}

}  // namespace

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                           uint32_t layerMask, QueryTriggers triggers, const Collider* ignore) const {
    const Vec3 dir = normalised(direction);
    // The negated comparison also turns away a distance that is not a number. On any miss the
    // caller's hit is left untouched.
    if (isZero(dir) || !(maxDistance >= 0.0f)) return false;
    const Vec3 end = origin + dir * maxDistance;
    const Vec3 rayMin = glm::min(origin, end);
    const Vec3 rayMax = glm::max(origin, end);
    bool found = false;
    float best = maxDistance;
    for (const ColliderProxy* p : m_colliders) {
        if (!boundsOverlap(rayMin, rayMax, p->min, p->max) || !passes(*p, layerMask, triggers, ignore)) continue;
        Vec3 normal;
        const float t = rayShape(*p, origin, dir, normal);
        // A shape at exactly maxDistance still counts. Between hits at equal distance the first in
        // m_colliders stays, and a shape that contains the origin reports -1 and is passed over.
        if (t < 0.0f || t > best || (found && t == best)) continue;
        best = t;
        found = true;
        hit.point = origin + dir * t;
        hit.normal = normal;
        hit.distance = t;
        hit.collider = p->collider;
    }
    return found;
}

// Shared loop of the overlap queries: cheap bounds and filters first, the exact test last. It
// stops at capacity, so the result is the number found up to that limit and not the full total; a
// null out only counts.
template <class Test>
int PhysicsWorld::overlap(const Vec3& min, const Vec3& max, Collider** out, int capacity, uint32_t layerMask,
                          QueryTriggers triggers, Test&& test) const {
    int count = 0;
    for (const ColliderProxy* p : m_colliders) {
        if (count >= capacity) break;
        if (!boundsOverlap(min, max, p->min, p->max) || !passes(*p, layerMask, triggers, nullptr)) continue;
        if (!test(*p)) continue;
        if (out) out[count] = p->collider;
        ++count;
    }
    return count;
}

namespace {
/// A shape placed for one query, outside the world.
struct QueryObject {
    btCollisionObject object;
    explicit QueryObject(btCollisionShape& shape, const btTransform& pose) {
        object.setCollisionShape(&shape);
        object.setWorldTransform(pose);
    }
};
}  // namespace

bool PhysicsWorld::checkSphere(const Vec3& centre, float radius, uint32_t layerMask, QueryTriggers triggers) const {
    // No output and a capacity of 1 make the search end at the first match.
    return overlapSphere(centre, radius, nullptr, 1, layerMask, triggers) > 0;
}

int PhysicsWorld::overlapSphere(const Vec3& centre, float radius, Collider** out, int capacity, uint32_t layerMask,
                                QueryTriggers triggers) const {
    btSphereShape sphere(std::max(radius, k_smallestExtent));
    QueryObject query(sphere, btTransform(btQuaternion::getIdentity(), bt(centre)));
    const Vec3 reach(radius);
    return overlap(centre - reach, centre + reach, out, capacity, layerMask, triggers, [&](const ColliderProxy& p) {
        TouchTest test;
        m_bullet->world.contactPairTest(&query.object, p.object.get(), test);
        return test.touching;
    });
}

int PhysicsWorld::overlapBox(const Vec3& centre, const Vec3& halfExtents, const Quat& rotation, Collider** out,
                             int capacity, uint32_t layerMask, QueryTriggers triggers) const {
    const Vec3 half = glm::max(glm::abs(halfExtents), Vec3(k_smallestExtent));
    btBoxShape box(bt(half));
    // Same margin rule as in rebuild, so a thin query box meets shapes as a thin collider of that
    // size would.
    const float smallest = std::min({half.x, half.y, half.z});
    if (smallest < 5.0f * k_defaultMargin) box.setMargin(smallest * 0.2f);
    const btTransform pose(bt(rotation), bt(centre));
    QueryObject query(box, pose);
    btVector3 min, max;
    // These are the world-aligned bounds of the turned box, wider than the box itself; the exact
    // test then drops what only meets the corners.
    box.getAabb(pose, min, max);
    return overlap(glmOf(min), glmOf(max), out, capacity, layerMask, triggers, [&](const ColliderProxy& p) {
        TouchTest test;
        m_bullet->world.contactPairTest(&query.object, p.object.get(), test);
        return test.touching;
    });
}

// ---------------------------------------------------------------- service

Physics::Physics(Engine& engine) : m_engine(engine) {
    m_engine.addSubsystem(this);
    m_listeners.reserve(8);
}

Physics::~Physics() {
    m_engine.removeSubsystem(this);
    m_worlds.clear();
}

PhysicsWorld& Physics::world(Scene& scene) {
    for (auto& [s, w] : m_worlds)
        if (s == &scene) return *w;
    // The world is made on first use. It sits behind a pointer, so references to it stay valid
    // when the list grows.
    m_worlds.emplace_back(&scene, std::make_unique<PhysicsWorld>(m_engine));
    return *m_worlds.back().second;
}

PhysicsWorld& Physics::worldOf(const Object& object) { return world(object.scene()); }

TriggerSubscription Physics::listenToTriggers(const Object& source, Component& listener) {
    TriggerSubscription subscription;
    subscription.m_physics = this;
    subscription.m_id = ++m_lastListenerId;
    // The listener is kept as a plain pointer, so the subscription has to be reset before the
    // component is destroyed.
    m_listeners.push_back(Listener{subscription.m_id, source.id(), &listener});
    return subscription;
}

void Physics::unlisten(uint64_t id) {
    // Cleared in place: a delivery may be walking the list right now.
    for (Listener& l : m_listeners)
        if (l.id == id) l.listener = nullptr;
}

void Physics::onSceneUnloading(Scene& scene) {
    auto it = std::find_if(m_worlds.begin(), m_worlds.end(), [&](const auto& w) { return w.first == &scene; });
    if (it == m_worlds.end()) return;
    // Colliders whose objects were moved to another scene while active go to that scene's world.
    std::vector<Collider*> moved;
    // Collected before the erase, which deletes the proxies this loop reads. The component
    // pointers stay usable, and add() then gives them new proxies in the other world.
    for (ColliderProxy* p : it->second->m_colliders)
        if (&p->owner().scene() != &scene) moved.push_back(p->collider);
    m_worlds.erase(it);
    for (Collider* c : moved) worldOf(c->object()).add(*c);
}

void Physics::onPhysicsStep(float dt) {
    // A callback may need a world that does not exist yet and make the list grow, hence the index.
    // Cleared listeners are dropped only after the last world has finished its delivery.
    for (size_t i = 0; i < m_worlds.size(); ++i) m_worlds[i].second->step(dt);
    std::erase_if(m_listeners, [](const Listener& l) { return l.listener == nullptr; });
}

}  // namespace ju
