#pragma once
// Rigid-body physics on Bullet: colliders, rigid bodies, trigger volumes, contacts and queries.
//
// Each loaded scene has its own physics world; a collider joins the world of its object's scene
// when it becomes active and leaves it when it is deactivated (a reactivated collider is new to
// every volume it overlaps). The worlds step once per physics step, after every component's
// onPhysicsStep, and never while game time is paused. One step of a world:
//  1. poses in: a collider without a dynamic body (static, kinematic, or riding on a body's
//     object) takes its object's pose; a dynamic body whose transform code has moved since the
//     last step is teleported there (no sweep, no contacts or entries along the way)
//  2. Bullet integrates the dynamic bodies and resolves their contacts
//  3. poses out: every dynamic body writes its pose back to its transform
//  4. trigger entries, in the order described below
//  5. collision contacts, for every pair of solid colliders Bullet found touching in this step
//
// Triggers. A pair of colliders takes part when at least one of them is a trigger volume, at
// least one of them belongs to a rigid body (dynamic or kinematic), and they do not belong to the
// same body. Overlap is tested on the poses at the end of the step, not swept: a volume the
// character must not cross unseen has to be thicker than one step's travel at its top speed, less
// the character's own extent along its path. The player character's fastest is its 10 units/s
// jump rise with a 7 units/s run, 0.25 units a step; the stages make their gates thicker. When a pair starts to
// overlap, both sides get one onTriggerEntry with the other collider: first the side that is not the volume (for two
// volumes, the one created later), then the volume's side. A side is every active component of the collider's object,
// then of its rigid body's object when that is another object, then every component listening to either of those
// objects (listenToTriggers), in the order they started listening. The new pairs of one step are delivered ordered by
// the volume's creation order, then by the other collider's creation order (objects by creation, colliders of one
// object in component order). An object activated while entries are delivered joins at the next step, and a collider
// already inside a volume then gets its entry; one deactivated during delivery gets none of the
// entries still to come in that step.
//
// Contacts. onCollision is called on both sides (collider's object, then its body's object when
// that differs) for every step in which two solid colliders touch, with the contact points of
// that step; each normal points from the other collider toward the receiving one. Pairs come
// ordered by their earlier-made collider, then by the other; the earlier-made side hears first.
//
// Queries take a layer mask (bit n set: objects on layer n) and whether trigger volumes count;
// they see the world as the last step (or a teleport, or a collider's activation) left it.

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/engine.h"
#include "platform/math.h"

namespace ju {

class Rigidbody;
class PhysicsWorld;
class Physics;
namespace detail {
struct ColliderProxy;
}

inline constexpr uint32_t k_allLayers = 0xFFFFFFFFu;

/// The project's layer names (index = layer). Unnamed layers read as the empty string.
struct Layers {
    /// the layer of that name, or -1 when no layer has it
    static int nameToLayer(std::string_view name);
    static std::string_view layerToName(int layer);
    /// the mask of the named layers (unknown names add nothing)
    static uint32_t mask(std::initializer_list<std::string_view> names);
};

/// Whether a query counts trigger volumes.
enum class QueryTriggers {
    Collide,  ///< volumes are found like solid colliders
    Ignore,   ///< volumes are passed over
};

/// A shape on a scene object that collides, or, as a trigger volume, reports entries only.
/// Its size follows the object's scale; its pose follows the object (or, for the collider a
/// dynamic body drives, the object follows it).
class Collider : public Component {
public:
    Collider() = default;
    Collider(const Collider& other);
    ~Collider() override;

    /// centre of the shape in the object's local space (units)
    Vec3 center{0.0f};
    /// reports entries and never blocks
    bool isTrigger = false;
    /// friction against other colliders (0 slides freely; the two colliders' values multiply)
    float friction = 0.5f;

    /// the rigid body on this object or the nearest parent that has one, or nullptr
    Rigidbody* attachedRigidbody() const;
    /// true while the collider takes part in its scene's physics world
    bool inWorld() const { return m_proxy != nullptr; }
    /// world-space bounds of the shape as the world last placed it (zero when not in the world)
    void bounds(Vec3& min, Vec3& max) const;

    /// called by the engine when the collider becomes active: joins its scene's world
    void onActivate() override;
    /// called by the engine when the collider stops being active: leaves the world
    void onDeactivate() override;
    bool isGameComponent() const override { return false; }
    void visitFields(FieldVisitor& v) override;

    enum class Shape { Box, Sphere, Capsule };
    virtual Shape shape() const = 0;

private:
    friend class PhysicsWorld;
    friend class Physics;
    friend class Rigidbody;
    friend struct detail::ColliderProxy;
    detail::ColliderProxy* m_proxy = nullptr;  ///< owned by the world while in it
};

class BoxCollider : public ComponentOf<BoxCollider, Collider> {
public:
    static constexpr const char* k_className = "BoxCollider";
    /// edge lengths in the object's local space (units)
    Vec3 size{1.0f};
    Shape shape() const override { return Shape::Box; }
    void visitFields(FieldVisitor& v) override;
};

class SphereCollider : public ComponentOf<SphereCollider, Collider> {
public:
    static constexpr const char* k_className = "SphereCollider";
    /// (units), scaled by the largest of the object's scale factors
    float radius = 0.5f;
    Shape shape() const override { return Shape::Sphere; }
    void visitFields(FieldVisitor& v) override;
};

/// A capsule standing along the object's local up axis.
class CapsuleCollider : public ComponentOf<CapsuleCollider, Collider> {
public:
    static constexpr const char* k_className = "CapsuleCollider";
    /// (units), scaled by the larger of the object's x and z scale
    float radius = 0.5f;
    /// full height, end caps included (units), scaled by the object's y scale; never below 2 × radius
    float height = 2.0f;
    Shape shape() const override { return Shape::Capsule; }
    void visitFields(FieldVisitor& v) override;
};

/// Makes the object's first collider a rigid body. Dynamic bodies move under their velocity
/// (and the world's gravity when useGravity is set) and write their pose back to the transform;
/// kinematic bodies follow their transform like static colliders but take part in triggers.
/// Colliders on the body's object beyond the first, and on its children, belong to the body
/// (their entries also reach the body's object) but follow their own transforms.
/// The settings are read at every step, so changing one at run time takes effect at the next.
class Rigidbody : public ComponentOf<Rigidbody> {
public:
    static constexpr const char* k_className = "Rigidbody";

    Rigidbody() = default;
    /// a copy takes the settings and the velocity, never the original's place in a world
    Rigidbody(const Rigidbody& other);

    /// (kg)
    float mass = 1.0f;
    /// the world's gravity (9.81 units/s² down) acts on the body
    bool useGravity = true;
    /// moved only by its transform; velocity is ignored
    bool isKinematic = false;
    /// contacts never turn the body
    bool freezeRotation = false;

    /// linear velocity (units/s)
    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    /// Teleports the body and its object: no sweep, and no entries or contacts along the way.
    void setPosition(const Vec3& world);
    Vec3 position() const;
    /// called by the engine when the body becomes active: colliders of its object that joined
    /// the world before it are made part of it
    void onActivate() override;
    bool isGameComponent() const override { return false; }
    void visitFields(FieldVisitor& v) override;

private:
    friend class PhysicsWorld;
    friend struct detail::ColliderProxy;
    detail::ColliderProxy* m_body = nullptr;  ///< the collider proxy that carries the body
    Vec3 m_velocity{0.0f};                    ///< kept while the body is out of the world
};

struct ContactPoint {
    Vec3 point;
    /// from the other collider toward the receiving one
    Vec3 normal;
    /// negative while the shapes overlap (units)
    float separation = 0.0f;
};

/// One pair of touching colliders in one step, seen from the receiving side.
struct Collision {
    Collider* collider = nullptr;      ///< the other collider
    Collider* thisCollider = nullptr;  ///< the receiving side's collider
    int contactCount = 0;
    std::array<ContactPoint, 4> contacts{};
};

struct RaycastHit {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};  ///< the surface normal at the point, facing the ray's origin side
    float distance = 0.0f;
    Collider* collider = nullptr;
};

/// Keeps a component listening to another object's trigger entries; listening ends when the
/// subscription is destroyed or reset, so keep it as a member of the listening component.
/// A copy of a subscription listens to nothing.
class TriggerSubscription {
public:
    TriggerSubscription() = default;
    ~TriggerSubscription() { reset(); }
    TriggerSubscription(const TriggerSubscription&) {}
    TriggerSubscription& operator=(const TriggerSubscription&) = delete;
    TriggerSubscription(TriggerSubscription&& other) noexcept;
    TriggerSubscription& operator=(TriggerSubscription&& other) noexcept;
    void reset();
    bool active() const { return m_physics != nullptr; }

private:
    friend class Physics;
    Physics* m_physics = nullptr;
    uint64_t m_id = 0;
};

/// The physics world of one scene.
class PhysicsWorld {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// (units/s²)
    Vec3 gravity() const;

    /// Nearest hit along the ray within maxDistance (units); direction need not be unit length.
    /// A ray starting inside a shape does not hit that shape. `ignore` is passed over.
    bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                 uint32_t layerMask = k_allLayers, QueryTriggers triggers = QueryTriggers::Collide,
                 const Collider* ignore = nullptr) const;
    /// true when any collider overlaps the sphere
    bool checkSphere(const Vec3& centre, float radius, uint32_t layerMask = k_allLayers,
                     QueryTriggers triggers = QueryTriggers::Collide) const;
    /// Colliders overlapping the sphere, in the order they joined the world, at most `capacity`
    /// of them into `out`; returns how many were written.
    int overlapSphere(const Vec3& centre, float radius, Collider** out, int capacity, uint32_t layerMask = k_allLayers,
                      QueryTriggers triggers = QueryTriggers::Collide) const;
    /// Colliders overlapping the box (half extents along the rotated axes), as overlapSphere.
    int overlapBox(const Vec3& centre, const Vec3& halfExtents, const Quat& rotation, Collider** out, int capacity,
                   uint32_t layerMask = k_allLayers, QueryTriggers triggers = QueryTriggers::Collide) const;

    /// colliders in the world, in the order they joined it
    size_t colliderCount() const { return m_colliders.size(); }

    /// a trigger volume and the collider overlapping it
    struct Pair {
        detail::ColliderProxy* volume;
        detail::ColliderProxy* other;
    };

private:
    friend class Physics;
    friend class Collider;
    friend class Rigidbody;
    struct Bullet;

    void add(Collider& collider);
    void remove(Collider& collider);
    void step(float dt);
    /// takes the collider's settings and, when its transforms moved, its pose
    void syncIn(detail::ColliderProxy& p);
    /// takes the pose of a collider whose transforms moved (stamp: theirs now)
    void follow(detail::ColliderProxy& p, uint64_t stamp);
    void writeBack(detail::ColliderProxy& p);
    void findTriggerPairs();
    void collectContacts();
    void deliverEntries();
    void deliverContacts();
    void rebuild(detail::ColliderProxy& p);
    /// puts the collider's object at a pose; a teleport also resets what Bullet moves it from
    void place(detail::ColliderProxy& p, const Vec3& position, const Quat& rotation, bool teleport);
    template <class Test>
    int overlap(const Vec3& min, const Vec3& max, Collider** out, int capacity, uint32_t layerMask,
                QueryTriggers triggers, Test&& test) const;

    struct ContactEvent {
        detail::ColliderProxy* a;
        detail::ColliderProxy* b;
        int count;
        std::array<ContactPoint, 4> points;  ///< normals from b toward a
    };

    Engine& m_engine;
    std::unique_ptr<Bullet> m_bullet;
    std::vector<detail::ColliderProxy*> m_colliders;  ///< in the order they joined
    std::vector<detail::ColliderProxy*> m_bodies;     ///< the colliders that belong to a rigid body
    std::vector<Pair> m_pairs;                        ///< overlapping trigger pairs after the last step
    std::vector<Pair> m_current;
    std::vector<Pair> m_entries;
    std::vector<ContactEvent> m_contacts;
    std::vector<detail::ColliderProxy*> m_graveyard;  ///< removed during a delivery, freed after it
    bool m_delivering = false;
};

/// The physics service: one world per loaded scene, stepped by the loop.
class Physics final : public Service, public Subsystem {
public:
    explicit Physics(Engine& engine);
    ~Physics() override;

    /// the world of a scene, made when first asked for
    PhysicsWorld& world(Scene& scene);
    /// the world of the object's scene
    PhysicsWorld& worldOf(const Object& object);

    /// Sends the trigger entries of `source` (its colliders, and those of its rigid body) to
    /// `listener` too, while the returned subscription lives.
    [[nodiscard]] TriggerSubscription listenToTriggers(const Object& source, Component& listener);

    /// called by the engine before a scene's objects are destroyed: the scene's world goes
    void onSceneUnloading(Scene& scene) override;
    /// called by the loop once per physics step, after every component's onPhysicsStep
    void onPhysicsStep(float dt) override;

private:
    friend class PhysicsWorld;
    friend class TriggerSubscription;
    struct Listener {
        uint64_t id;
        uint64_t sourceObjectId;
        Component* listener;
    };
    void unlisten(uint64_t id);

    Engine& m_engine;
    std::vector<std::pair<Scene*, std::unique_ptr<PhysicsWorld>>> m_worlds;  ///< in the order they were made
    std::vector<Listener> m_listeners;
    uint64_t m_lastListenerId = 0;
};

}  // namespace ju
