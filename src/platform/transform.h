#pragma once
// Where a scene object sits: local position, rotation and scale under an optional parent.
// World values are computed from the parent chain on request; nothing is cached, so a
// moved parent is seen at once by every child.

#include <cstdint>
#include <vector>

#include "platform/math.h"

namespace ju {

class Object;

class Transform {
public:
    explicit Transform(Object& owner) : m_object(&owner) { touch(); }
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Object& object() const { return *m_object; }

    const Vec3& localPosition() const { return m_localPosition; }
    const Quat& localRotation() const { return m_localRotation; }
    const Vec3& localScale() const { return m_localScale; }
    void setLocalPosition(const Vec3& p) {
        m_localPosition = p;
        touch();
    }
    void setLocalRotation(const Quat& r) {
        m_localRotation = r;
        touch();
    }
    void setLocalScale(const Vec3& s) {
        m_localScale = s;
        touch();
    }
    /// local rotation from Euler angles in degrees
    void setLocalEulerAngles(const Vec3& degrees);
    Vec3 localEulerAngles() const;

    Vec3 position() const;
    Quat rotation() const;
    void setPosition(const Vec3& world);
    void setRotation(const Quat& world);
    Vec3 eulerAngles() const;
    void setEulerAngles(const Vec3& degrees);

    /// the object's axes in world space
    Vec3 up() const { return rotation() * k_up; }
    Vec3 right() const { return rotation() * k_right; }
    Vec3 forward() const { return rotation() * k_forward; }

    Mat4 localMatrix() const;
    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;
    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;
    Vec3 transformDirection(const Vec3& local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(const Vec3& world) const { return glm::inverse(rotation()) * world; }

    /// Turns the object by Euler angles (degrees) about its own axes.
    void rotate(const Vec3& degrees);
    void translate(const Vec3& worldDelta) { setPosition(position() + worldDelta); }

    Transform* parent() const { return m_parent; }
    const std::vector<Transform*>& children() const { return m_children; }
    /// Moves the object under another parent (nullptr for the scene root). With keepWorldPosition
    /// the object stays where it is in the world; without, its local values are kept.
    void setParent(Transform* parent, bool keepWorldPosition = true);
    /// A stamp that grows whenever this transform or one above it may have moved, turned, scaled
    /// or changed parent: equal stamps mean the same world pose (physics skips still colliders).
    uint64_t chainStamp() const {
        uint64_t stamp = m_stamp;
        for (const Transform* t = m_parent; t; t = t->m_parent) stamp = stamp > t->m_stamp ? stamp : t->m_stamp;
        return stamp;
    }
    /// true when this is the other transform or lies under it
    bool isChildOf(const Transform& other) const;
    /// place among the parent's children, 0 first (drawing and hit order follow it); 0 at the root
    int siblingIndex() const;
    /// Moves the object to that place among its parent's children, clamped to the first and last
    /// place; nothing at the root.
    void setSiblingIndex(int index);
    void setAsLastSibling() { setSiblingIndex(static_cast<int>(m_parent ? m_parent->m_children.size() : 0) - 1); }

private:
    friend class Object;
    friend class Scene;
    friend class Engine;
    void detachChild(Transform* child);
    void touch() { m_stamp = ++s_lastStamp; }

    static inline uint64_t s_lastStamp = 0;

    Object* m_object;
    Vec3 m_localPosition{0.0f};
    Quat m_localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 m_localScale{1.0f};
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    uint64_t m_stamp = 0;
};

}  // namespace ju
