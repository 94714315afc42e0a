/*
 * Keeps a scene's objects in one owning list and searches it in order, so a name shared by several
 * objects gives the first one not waiting for destruction. An object changes scenes when take()
 * lifts its owning pointer out of one list and adopt() appends it to another.
 */
#include "platform/scene.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/object.h"

namespace ju {

Scene::Scene(Engine& engine, std::string name) : m_engine(engine), m_name(std::move(name)) {}
Scene::~Scene() = default;

Object& Scene::createObject(std::string name, Object* parent) {
    m_objects.push_back(std::make_unique<Object>(*this, std::move(name)));
    Object& o = *m_objects.back();
    if (parent) {
        o.m_transform.m_parent = &parent->m_transform;
        parent->m_transform.m_children.push_back(&o.m_transform);
    }
    // The parent link must be in place by now, since the active state is worked out from the
    // parent.
    if (m_live) o.refreshActive(o.parentActiveInHierarchy());
    return o;
}

Object* Scene::find(std::string_view name) const {
    for (const auto& o : m_objects)
        if (!o->destroyPending() && o->name() == name) return o.get();
    return nullptr;
}

std::unique_ptr<Object> Scene::take(Object& object) {
    auto it = std::find_if(m_objects.begin(), m_objects.end(), [&](const auto& p) { return p.get() == &object; });
    if (it == m_objects.end()) return nullptr;
    std::unique_ptr<Object> owned = std::move(*it);
    m_objects.erase(it);
    return owned;
}

void Scene::adopt(std::unique_ptr<Object> object) {
    object->m_scene = this;
    m_objects.push_back(std::move(object));
}

}  // namespace ju
