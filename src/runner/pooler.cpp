/*
 * Hands out copies of one template from a stack and clones another only when the stack is empty,
 * so the pool grows with demand.
 */
#include "runner/pooler.h"

#include "platform/engine.h"
#include "platform/object.h"

namespace ju::runner {

Pooler::Pooler(Object& original, int initialSize) : m_Original(&original) {
    m_FreeInstances.reserve(static_cast<size_t>(initialSize > 0 ? initialSize : 0));
    for (int i = 0; i < initialSize; ++i) {
        Object& copy = makeCopy();
        m_FreeInstances.push_back(&copy);
    }
}

Object& Pooler::makeCopy() {
    // Copied from a dormant template, so a pooled copy never starts before it is taken.
    const bool wasActive = m_Original->activeSelf();
    m_Original->setActive(false);
    Object& copy = m_Original->engine().instantiate(*m_Original);
    m_Original->setActive(wasActive);
    return copy;
}

Object& Pooler::Get(const Vec3& position, const Quat& rotation) {
    Object* object = nullptr;
    if (m_FreeInstances.empty()) {
        object = &makeCopy();
    } else {
        object = m_FreeInstances.back();
        m_FreeInstances.pop_back();
    }
    // Placed while still inactive, so nothing that wakes on activation sees the place of its last
    // use.
    object->transform().setPosition(position);
    object->transform().setRotation(rotation);
    object->setActive(true);
    return *object;
}

// Free an object once per Get: a second entry in the stack would hand the same object to two
// takers.
void Pooler::Free(Object& object) {
    object.setActive(false);
    m_FreeInstances.push_back(&object);
}

}  // namespace ju::runner
