/*
 * Owns a scene's objects in one vector, in the order they were added, and passes that ownership in
 * and out. Transform links are plain pointers that neither handing over nor adopting changes.
 */
#include "platform/scene.h"

#include <unordered_map>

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
    // Comes after the parent link is set, because the active state passed in is read through the
    // parent.
    if (m_live) o.refreshActive(o.parentActiveInHierarchy());
    return o;
}

Object* Scene::find(std::string_view name) const {
    for (const auto& o : m_objects)
        if (!o->destroyPending() && o->name() == name) return o.get();
    return nullptr;
}

std::vector<std::unique_ptr<Object>> Scene::take(const std::vector<Object*>& objects) {
    std::unordered_map<const Object*, size_t> wanted;
    wanted.reserve(objects.size());
    // Taking {C, A} from A B C D returns C, A and leaves B, D. A pointer listed twice fills its
    // first slot; the second stays null.
    for (size_t i = 0; i < objects.size(); ++i) wanted.emplace(objects[i], i);
    std::vector<std::unique_ptr<Object>> taken(objects.size());
    size_t kept = 0;
    for (auto& owned : m_objects) {
        if (auto it = wanted.find(owned.get()); it != wanted.end())
            taken[it->second] = std::move(owned);
        else
            m_objects[kept++] = std::move(owned);
    }
    m_objects.resize(kept);
    return taken;
}

void Scene::adopt(std::unique_ptr<Object> object) {
    object->m_scene = this;
    m_objects.push_back(std::move(object));
}

}  // namespace ju
