/*
 * Derives whether an object is active from its parent, its own switch and any pending destruction,
 * and runs the component hooks when the result flips. setActive() and onParentChanged() both end
 * in refreshActive(), which deals with the object's own components before its children. Hooks may
 * add components or change the tree during these walks, so the loops go by index and read sizes
 * and flags afresh.
 */
#include "platform/object.h"

#include "platform/engine.h"
#include "platform/scene.h"

namespace ju {

Object::Object(Scene& scene, std::string name)
    : m_scene(&scene), m_name(std::move(name)), m_id(scene.engine().nextObjectId()), m_transform(*this) {}

Object::~Object() = default;

Engine& Object::engine() const { return m_scene->engine(); }

bool Object::parentActiveInHierarchy() const {
    if (const Object* p = parent()) return p->m_activeInHierarchy;
    // A root object has the scene as its parent: it can be active only while the scene is live.
    return m_scene->live();
}

void Object::setActive(bool active) {
    if (active == m_activeSelf) return;
    m_activeSelf = active;
    // The observer hears of the switch before any hook runs, and also when an inactive parent
    // means that nothing else changes.
    engine().observer().onActiveChanged(*this, active);
    refreshActive(parentActiveInHierarchy());
}

void Object::refreshActive(bool parentActive) {
    const bool now = parentActive && m_activeSelf && !m_destroyPending;
    // Children depend on this object's state alone, so an unchanged result ends the walk here.
    if (now == m_activeInHierarchy) return;
    m_activeInHierarchy = now;
    if (now)
        activateComponents();
    else
        deactivateComponents();
    // A hook above may have changed the tree; children follow what this object is now.
    for (size_t i = 0; i < m_transform.children().size(); ++i)
        m_transform.children()[i]->object().refreshActive(m_activeInHierarchy);
}

void Object::onParentChanged(bool wasActive) {
    (void)wasActive;
    if (m_scene->live()) refreshActive(parentActiveInHierarchy());
}

void Object::activateComponents() {
    // A hook may deactivate the object, in which case the remaining components are left alone.
    for (size_t i = 0; i < m_components.size() && m_activeInHierarchy; ++i) {
        Component& c = *m_components[i];
        if (!c.m_created) {
            // Set before the call, so a nested activation from inside onCreate() does not run it
            // again.
            c.m_created = true;
            c.onCreate();
        }
        // Checked after onCreate(), which may have disabled the component, deactivated the object
        // or already caused the activation.
        if (c.m_enabled && m_activeInHierarchy && !c.m_activeNow) {
            c.m_activeNow = true;
            c.onActivate();
            if (!c.m_started) engine().queueStart(c);
        }
    }
}

void Object::deactivateComponents() {
    for (size_t i = 0; i < m_components.size(); ++i) {
        Component& c = *m_components[i];
        // Pairs the hooks: a component that was never activated, such as a disabled one, gets no
        // onDeactivate().
        if (!c.m_activeNow) continue;
        c.m_activeNow = false;
        c.onDeactivate();
        engine().scheduler().stopAll(c);
    }
}

void Object::attach(std::unique_ptr<Component> component) {
    // The reference stays valid after the move below, since only the pointer changes hands.
    Component& c = *component;
    c.m_object = this;
    m_components.push_back(std::move(component));
    // Before the scene is live no hook runs; m_created stays false and activateComponents() makes
    // up for it later.
    if (!m_scene->live()) return;
    engine().registerComponent(c);
    if (m_activeInHierarchy) {
        c.m_created = true;
        c.onCreate();
        if (c.m_enabled && m_activeInHierarchy && !c.m_activeNow) {
            c.m_activeNow = true;
            c.onActivate();
            engine().queueStart(c);
        }
    }
}

Object* Object::findChild(std::string_view name) const {
    for (Transform* child : m_transform.children())
        if (child->object().name() == name) return &child->object();
    return nullptr;
}

void Object::destroy() {
    if (m_destroyPending) return;
    engine().queueDestroy(*this);
}

Object* Object::findPath(std::string_view path) {
    Object* o = this;
    while (!path.empty() && o) {
        const size_t slash = path.find('/');
        o = o->findChild(path.substr(0, slash));
        // "a/b" looks up "a", then "b" beneath it. An empty path returns this object, and a
        // missing name ends the loop with null.
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return o;
}

}  // namespace ju
