#pragma once
// A scene object: name, tag, layer, an active flag, a transform and its components.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/component.h"
#include "platform/transform.h"

namespace ju {

class Scene;

class Object {
public:
    Object(Scene& scene, std::string name);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    const std::string& tag() const { return m_tag; }
    void setTag(std::string tag) { m_tag = std::move(tag); }
    bool compareTag(std::string_view tag) const { return m_tag == tag; }
    /// 0..31, used by physics masks
    int layer() const { return m_layer; }
    void setLayer(int layer) { m_layer = layer < 0 ? 0 : (layer > 31 ? 31 : layer); }
    /// creation order across the whole engine: stable, unique
    uint64_t id() const { return m_id; }

    /// the object's own flag
    bool activeSelf() const { return m_activeSelf; }
    /// itself and every parent active (and in a live scene)
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    /// sets the object's own flag: the one way to show or hide an object
    void setActive(bool active);

    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }
    Object* parent() const { return m_transform.parent() ? &m_transform.parent()->object() : nullptr; }

    Scene& scene() const { return *m_scene; }
    Engine& engine() const;

    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        attach(std::move(owned));
        return ref;
    }
    template <class T>
    T* getComponent() const {
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* getComponentInChildren() const {
        if (T* t = getComponent<T>()) return t;
        for (Transform* child : m_transform.children())
            if (T* t = child->object().getComponentInChildren<T>()) return t;
        return nullptr;
    }
    /// every T on this object and below, depth first in sibling order; inactive ones too when asked
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !m_activeSelf) return;
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* child : m_transform.children()) {
            child->object().getComponentsInChildren<T>(out, includeInactive);
        }
    }
    template <class T>
    T* getComponentInParent() const {
        for (const Object* o = this; o; o = o->parent())
            if (T* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }
    /// adds an already made component (template copies use this)
    void attach(std::unique_ptr<Component> component);

    /// a child object by name (direct children only), or nullptr
    Object* findChild(std::string_view name) const;
    /// an object below by child names joined with '/' ("Body/Hand"); "" is this object itself
    Object* findPath(std::string_view path);

    /// destroys the object and its children at the end of the frame
    void destroy();
    bool destroyPending() const { return m_destroyPending; }

private:
    friend class Transform;
    friend class Scene;
    friend class Engine;
    void onParentChanged(bool wasActive);
    void refreshActive(bool parentActive);
    void activateComponents();
    void deactivateComponents();
    bool parentActiveInHierarchy() const;

    Scene* m_scene;
    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    uint64_t m_id = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;
    bool m_destroyPending = false;
    Transform m_transform;
    std::vector<std::unique_ptr<Component>> m_components;
};

}  // namespace ju
