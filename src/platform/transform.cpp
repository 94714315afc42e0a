/*
 * Converts poses between local and world space by recursing up the parent links, and edits the
 * tree those links form. Only local values are stored: a world setter maps its argument through
 * the parent's inverse and keeps the result. Pose setters and setParent() call touch(), which
 * renews the stamp chainStamp() reads; a new sibling order does not, since it moves nothing. The
 * sibling methods rely on a child's parent link and the parent's child list agreeing, which
 * setParent() maintains.
 */
#include "platform/transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/object.h"

namespace ju {

void Transform::setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(eulerDegrees(degrees)); }
Vec3 Transform::localEulerAngles() const { return toEulerDegrees(m_localRotation); }

Vec3 Transform::position() const { return m_parent ? m_parent->transformPoint(m_localPosition) : m_localPosition; }

Quat Transform::rotation() const { return m_parent ? m_parent->rotation() * m_localRotation : m_localRotation; }

void Transform::setPosition(const Vec3& world) {
    m_localPosition = m_parent ? m_parent->inverseTransformPoint(world) : world;
    touch();
}

void Transform::setRotation(const Quat& world) {
    m_localRotation = m_parent ? glm::inverse(m_parent->rotation()) * world : world;
    touch();
}

Vec3 Transform::eulerAngles() const { return toEulerDegrees(rotation()); }
void Transform::setEulerAngles(const Vec3& degrees) { setRotation(eulerDegrees(degrees)); }

// Scale acts first, then rotation, then translation, the same order transformPoint() applies step
// by step.
Mat4 Transform::localMatrix() const {
    Mat4 m = glm::translate(Mat4(1.0f), m_localPosition) * glm::mat4_cast(m_localRotation);
    return glm::scale(m, m_localScale);
}

Mat4 Transform::localToWorldMatrix() const {
    return m_parent ? m_parent->localToWorldMatrix() * localMatrix() : localMatrix();
}

Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vec3 Transform::transformPoint(const Vec3& local) const {
    // Composed step by step rather than through matrices so world positions stay exact
    // for the common unscaled, unrotated case.
    const Vec3 here = m_localRotation * (m_localScale * local) + m_localPosition;
    return m_parent ? m_parent->transformPoint(here) : here;
}

Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
    const Vec3 inParent = m_parent ? m_parent->inverseTransformPoint(world) : world;
    // Undoes translation, rotation and scale in that order; the scale must be nonzero on each axis
    // for a finite result.
    return (glm::inverse(m_localRotation) * (inParent - m_localPosition)) / m_localScale;
}

void Transform::rotate(const Vec3& degrees) { setLocalRotation(m_localRotation * eulerDegrees(degrees)); }

bool Transform::isChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->m_parent)
        if (t == &other) return true;
    return false;
}

void Transform::detachChild(Transform* child) { std::erase(m_children, child); }

void Transform::setParent(Transform* parent, bool keepWorldPosition) {
    // A parent from this object's own subtree is refused: the link would close a loop and walks up
    // the chain would not end.
    if (parent == m_parent || parent == this || (parent && parent->isChildOf(*this))) return;
    // Read before relinking, while the old parent still defines them. Scale is not compensated, so
    // world size can change.
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    const bool wasActive = m_object->activeInHierarchy();
    if (m_parent) m_parent->detachChild(this);
    m_parent = parent;
    touch();
    if (m_parent) m_parent->m_children.push_back(this);
    if (keepWorldPosition) {
        setPosition(worldPos);
        setRotation(worldRot);
    }
    m_object->onParentChanged(wasActive);
}

int Transform::siblingIndex() const {
    if (!m_parent) return 0;
    const auto& siblings = m_parent->m_children;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::setSiblingIndex(int index) {
    if (!m_parent) return;
    auto& siblings = m_parent->m_children;
    const int last = static_cast<int>(siblings.size()) - 1;
    const int target = std::clamp(index, 0, last);
    const int current = siblingIndex();
    if (target == current) return;
    siblings.erase(siblings.begin() + current);
    // The target counts places after the removal: moving A to 2 in A B C D leaves B C D, then
    // gives B C A D.
    siblings.insert(siblings.begin() + target, this);
}

}  // namespace ju
