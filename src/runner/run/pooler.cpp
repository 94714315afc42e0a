/*
 * Keeps copies of one object for reuse, tracking each by its index in m_All so that its free flag
 * is found through m_Index. Get takes from the free stack or makes a copy, and Free puts it back;
 * the flag and the stack must change together.
 */
#include "runner/run/pooler.h"

#include "platform/engine.h"
#include "platform/object.h"

namespace ju::runner {

Pooler::Pooler(Object& original, int initialSize) : m_Original(&original) {
    const size_t n = static_cast<size_t>(initialSize > 0 ? initialSize : 0);
    m_FreeInstances.reserve(n);
    m_All.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        Object& copy = makeCopy();
        m_IsFree[m_Index[&copy]] = true;
        m_FreeInstances.push_back(&copy);
    }
}

Object& Pooler::makeCopy() {
    // A pooled copy never starts before it is taken.
    Object& copy = m_Original->engine().instantiateInactive(*m_Original);
    m_Index.emplace(&copy, m_All.size());
    m_All.push_back(&copy);
    m_IsFree.push_back(false);
    return copy;
}

Object& Pooler::Get(const Vec3& position, const Quat& rotation) {
    Object* object = nullptr;
    if (m_FreeInstances.empty()) {
        object = &makeCopy();
    } else {
        object = m_FreeInstances.back();
        m_FreeInstances.pop_back();
        m_IsFree[m_Index[object]] = false;
    }
    // The pose is set before activation, so a reused copy never becomes active at its old place.
    object->transform().setPosition(position);
    object->transform().setRotation(rotation);
    object->setActive(true);
    return *object;
}

bool Pooler::Free(Object& object) {
    auto it = m_Index.find(&object);
    // Refusing unknown and already free copies keeps a copy from entering the stack twice and
    // being handed out to two users. FreeAll relies on this to pass over the free ones.
    if (it == m_Index.end() || m_IsFree[it->second]) return false;
    if (object.transform().parent()) object.transform().setParent(nullptr, true);
    object.setActive(false);
    m_IsFree[it->second] = true;
    m_FreeInstances.push_back(&object);
    return true;
}

void Pooler::FreeAll() {
    for (Object* copy : m_All) Free(*copy);
}

void Pooler::DestroyAll() {
    for (Object* copy : m_All) copy->destroy();
    m_All.clear();
    m_IsFree.clear();
    m_Index.clear();
    m_FreeInstances.clear();
}

}  // namespace ju::runner
