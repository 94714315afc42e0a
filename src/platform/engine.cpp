/*
 * Drives the game's loop: each frame advances the clock, applies queued scene changes, starts
 * waiting components, runs physics, input, frame, animation and render hooks in turn, then frees
 * what was destroyed. Scenes own their objects and objects own their components, while the loop's
 * lists and queues hold raw pointers to them. Teardown therefore has three stages in a fixed
 * order: run the hooks and set the flags, sweep the lists, free the memory. Loads, unloads and
 * destroys asked for by a running hook are only queued, so the lists being walked do not lose
 * entries midway.
 */
#include "platform/engine.h"

#include <algorithm>
#include <unordered_map>

#include "platform/field.h"
#include "platform/object.h"

namespace ju {

namespace {
// findScene answers to this name once something has been kept alive, but an unload request for
// that scene is refused with an error.
constexpr const char* k_keptSceneName = "DontDestroyOnLoad";
}

namespace detail {
// Each service type calls this once, through the static in its serviceIndex<T>(), so the first
// type used gets 0 and the next 1. The count is shared by all engines in the process, so one
// engine's m_services can have null slots for services that only another engine made.
size_t nextServiceIndex() {
    static size_t next = 0;
    return next++;
}
}  // namespace detail

Engine::Engine(const EngineConfig& config) : m_random(config.seed) {
    m_time.configure(config.framesPerSecond);
    m_prefs.useWriter(&m_writer);
}

Engine::~Engine() {
    // Scenes go first, while every service their components may call is still here.
    for (auto& scene : m_scenes) destroySceneObjects(*scene);
    // destroySceneObjects only runs hooks and sets flags; the objects' memory is released here,
    // once no list points at it.
    m_scenes.clear();
    if (m_keptScene) destroySceneObjects(*m_keptScene);
    m_keptScene.reset();
    // Services go after the scenes, while the log and the clocks are still here, the last made
    // first: a service may use the ones that were there when it was made.
    for (auto it = m_serviceOrder.rbegin(); it != m_serviceOrder.rend(); ++it) m_services[*it].reset();
    m_services.clear();
}

// ---------------------------------------------------------------- scenes

void Engine::registerScene(std::string name, SceneBuilder builder) { m_builders[std::move(name)] = std::move(builder); }

// The map is keyed by std::string without a lookup for views, so the name is copied for the
// search.
bool Engine::hasScene(std::string_view name) const { return m_builders.find(std::string(name)) != m_builders.end(); }

std::vector<std::string> Engine::sceneNames() const {
    std::vector<std::string> names;
    for (const auto& entry : m_builders) names.push_back(entry.first);
    // The map is unordered; sorting gives the same list on every run.
    std::sort(names.begin(), names.end());
    return names;
}

// Only queues the change. A load with an unknown name is refused here, before any scene is torn
// down for it; an unload is checked when it is carried out, since an earlier request in the queue
// may load or remove that scene.
void Engine::requestScene(SceneRequest::Kind kind, std::string_view name, std::shared_ptr<AsyncOperation> op) {
    if (kind != SceneRequest::Kind::Unload && !hasScene(name)) {
        m_log.error("Scene '" + std::string(name) + "' couldn't be loaded: no scene of that name is registered");
        return;
    }
    m_requests.push_back(SceneRequest{kind, std::string(name), std::move(op)});
}

void Engine::loadScene(std::string_view name) { requestScene(SceneRequest::Kind::Replace, name, nullptr); }

std::shared_ptr<AsyncOperation> Engine::loadSceneAsync(std::string_view name) {
    auto op = std::make_shared<AsyncOperation>();
    if (!hasScene(name)) {
        requestScene(SceneRequest::Kind::Replace, name, nullptr);  // logs the unknown name
        return op;                                                 // never completes
    }
    requestScene(SceneRequest::Kind::Replace, name, op);
    return op;
}

void Engine::loadSceneAdditive(std::string_view name) { requestScene(SceneRequest::Kind::Additive, name, nullptr); }
void Engine::unloadScene(std::string_view name) { requestScene(SceneRequest::Kind::Unload, name, nullptr); }

void Engine::applyPendingSceneChanges() {
    // A builder or a starting component may ask for another change; that one waits a frame.
    std::vector<SceneRequest> requests;
    requests.swap(m_requests);
    for (auto& r : requests) performRequest(r);
    // A frame without scene changes must not wait for the file writer, which finish() does.
    if (requests.empty()) return;
    // The old scene's saves are on the disk before the new scene runs.
    m_prefs.flush();
    m_writer.finish();
}

void Engine::performRequest(SceneRequest& request) {
    switch (request.kind) {
        case SceneRequest::Kind::Replace: {
            // Hooks running here can only queue further scene changes, so m_scenes stays as it is
            // during the walk. The kept scene is not in this list and survives.
            for (auto& scene : m_scenes) destroySceneObjects(*scene);
            m_scenes.clear();
            buildScene(request.name);
            break;
        }
        case SceneRequest::Kind::Additive: buildScene(request.name); break;
        case SceneRequest::Kind::Unload: {
            Scene* scene = findScene(request.name);
            if (!scene || scene == m_keptScene.get()) {
                m_log.error("Scene '" + request.name + "' couldn't be unloaded: it is not loaded");
                return;
            }
            destroySceneObjects(*scene);
            std::erase_if(m_scenes, [&](const auto& s) { return s.get() == scene; });
            break;
        }
    }
    // Reached after the scene is built and its objects woken, so whoever polls the operation finds
    // the new scene in place. onStart has not run yet: in runFrame, startQueued comes after this.
    if (request.op) {
        request.op->progress = 1.0f;
        request.op->isDone = true;
    }
}

void Engine::buildScene(const std::string& name) {
    auto it = m_builders.find(name);
    if (it == m_builders.end()) return;
    m_scenes.push_back(std::make_unique<Scene>(*this, name));
    // The scene lives behind a unique_ptr, so this reference would hold even if m_scenes
    // reallocated.
    Scene& scene = *m_scenes.back();
    it->second(scene);
    for (Subsystem* s : m_subsystems) s->onSceneBuilt(scene);
    goLive(scene);
    m_observer->onSceneLoaded(scene);
}

// Turns a built scene on: the scene is marked live, every component joins the loop's lists, and
// only then are the roots woken. With the flag set first, an instantiate() called from a waking
// component registers and wakes its own copies.
void Engine::goLive(Scene& scene) {
    scene.m_live = true;
    for (const auto& o : scene.objects())
        for (const auto& c : o->components()) registerComponent(*c);
    // The roots as built, in creation order: a component waking here may keep its object alive
    // (which takes the object out of this scene) or make new ones, and no root may be skipped.
    std::vector<Object*> roots;
    for (const auto& o : scene.objects())
        if (!o->parent()) roots.push_back(o.get());
    // The parent is checked again because an earlier root's wake may have attached this one to
    // another object. The live flag is read from o->scene(), as the object may have moved to the
    // kept scene by now.
    for (Object* o : roots)
        if (!o->parent()) o->refreshActive(o->scene().live());
}

// Works in two passes so that every active object of the group is deactivated before the first
// onDestroy runs. Both flags guard the hook: a component that was never created gets no onDestroy,
// and one already destroyed gets no second call, for example when a parent and then its child were
// queued in the same frame.
template <class At>
void Engine::tearDown(size_t count, At at, bool markDestroyPending) {
    for (size_t i = 0; i < count; ++i) {
        Object& o = at(i);
        if (markDestroyPending) o.m_destroyPending = true;
        if (o.m_activeInHierarchy) {
            o.m_activeInHierarchy = false;
            o.deactivateComponents();
        }
    }
    for (size_t i = 0; i < count; ++i)
        for (const auto& c : at(i).components()) {
            if (c->m_created && !c->m_destroyed) c->onDestroy();
            c->m_destroyed = true;
            m_scheduler.stopAll(*c);
        }
}

// Leaves the objects allocated; the caller frees them by dropping the Scene afterwards. Subsystems
// are told first, while the objects are still intact.
void Engine::destroySceneObjects(Scene& scene) {
    for (Subsystem* s : m_subsystems) s->onSceneUnloading(scene);
    tearDown(
        scene.objects().size(), [&](size_t i) -> Object& { return *scene.objects()[i]; }, true);
    sweepComponents();
    // Objects of this scene that were waiting for the end of the frame are freed with it, so their
    // queue entries would dangle.
    std::erase_if(m_destroyQueue, [&](Object* o) { return &o->scene() == &scene; });
    scene.m_live = false;
}

void Engine::keepAlive(Object& object) {
    if (object.parent()) {
        m_log.warning("Only root objects can be kept alive across scene loads", &object);
        return;
    }
    if (!m_keptScene) {
        m_keptScene = std::make_unique<Scene>(*this, k_keptSceneName);
        // The kept scene has no builder and never passes through goLive, so it is made live at
        // once.
        m_keptScene->m_live = true;
    }
    Scene& from = object.scene();
    if (&from == m_keptScene.get()) return;
    // The whole tree must change owner together, or the children would be freed with the old
    // scene. Only the owning pointers move: object addresses, transform links and the loop's lists
    // stay valid.
    std::vector<Object*> tree;
    auto collect = [&](auto&& self, Object& o) -> void {
        tree.push_back(&o);
        for (Transform* child : o.transform().children()) self(self, child->object());
    };
    collect(collect, object);
    for (auto& owned : from.take(tree))
        if (owned) m_keptScene->adopt(std::move(owned));
}

// With no scene loaded this falls back to the kept scene, and gives null only when that does not
// exist either.
Scene* Engine::activeScene() const { return m_scenes.empty() ? m_keptScene.get() : m_scenes.back().get(); }

Scene* Engine::findScene(std::string_view name) const {
    for (const auto& s : m_scenes)
        if (s->name() == name) return s.get();
    if (m_keptScene && name == k_keptSceneName) return m_keptScene.get();
    return nullptr;
}

Object* Engine::findObject(std::string_view name) const {
    if (m_keptScene)
        if (Object* o = m_keptScene->find(name)) return o;
    for (const auto& s : m_scenes)
        if (Object* o = s->find(name)) return o;
    return nullptr;
}

std::vector<Object*> Engine::allObjects() const {
    std::vector<Object*> out;
    auto add = [&](const Scene& s) {
        for (const auto& o : s.objects())
            if (!o->destroyPending()) out.push_back(o.get());
    };
    if (m_keptScene) add(*m_keptScene);
    for (const auto& s : m_scenes) add(*s);
    // Objects moved to the kept scene break the order of the separate lists, so the merged list is
    // sorted by id.
    std::sort(out.begin(), out.end(), [](const Object* a, const Object* b) { return a->id() < b->id(); });
    return out;
}

// ---------------------------------------------------------------- copies

namespace {

/// Repoints references into the copied tree.
class RemapVisitor final : public FieldVisitor {
public:
    RemapVisitor(const std::unordered_map<const Object*, Object*>& objects,
                 const std::unordered_map<const Component*, Component*>& components)
        : m_objects(objects), m_components(components) {}
    // A null reference and one to an object outside the copied tree stay as they are. One to an
    // object inside is pointed at its copy, and at the matching component copy when it named a
    // component.
    void reference(std::string_view, const RefSlot& ref) override {
        Object* target = ref.target(ref.slot);
        if (!target) return;
        auto it = m_objects.find(target);
        if (it == m_objects.end()) return;  // points outside the copy: kept
        Component* comp = ref.component(ref.slot);
        Component* copy = nullptr;
        if (comp) {
            auto ct = m_components.find(comp);
            copy = ct == m_components.end() ? nullptr : ct->second;
        }
        ref.retarget(ref.slot, it->second, copy);
    }

private:
    const std::unordered_map<const Object*, Object*>& m_objects;
    const std::unordered_map<const Component*, Component*>& m_components;
};

}  // namespace

Object& Engine::instantiate(Object& original, Transform* parent) {
    // The copy goes to the parent's scene, else to the active scene, else to the original's own.
    Scene* target = parent ? &parent->object().scene() : activeScene();
    if (!target) target = &original.scene();
    std::unordered_map<const Object*, Object*> objects;
    std::unordered_map<const Component*, Component*> components;
    std::vector<Component*> copies;

    // Copy the tree dormant (nothing created or activated), then remap, then bring it to life.
    auto copyTree = [&](auto&& self, Object& from, Object* newParent) -> Object& {
        target->m_objects.push_back(std::make_unique<Object>(*target, from.name()));
        Object& o = *target->m_objects.back();
        o.m_tag = from.m_tag;
        o.m_layer = from.m_layer;
        o.m_activeSelf = from.m_activeSelf;
        o.m_transform.m_localPosition = from.m_transform.m_localPosition;
        o.m_transform.m_localRotation = from.m_transform.m_localRotation;
        o.m_transform.m_localScale = from.m_transform.m_localScale;
        if (newParent) {
            o.m_transform.m_parent = &newParent->m_transform;
            newParent->m_transform.m_children.push_back(&o.m_transform);
        }
        objects[&from] = &o;
        for (const auto& c : from.components()) {
            // The clone is given its new owner here; its fields still point at the originals until
            // the remap below.
            std::unique_ptr<Component> copy = c->clone();
            copy->m_object = &o;
            components[c.get()] = copy.get();
            copies.push_back(copy.get());
            o.m_components.push_back(std::move(copy));
        }
        for (Transform* child : from.transform().children()) self(self, child->object(), &o);
        return o;
    };
    Object& root = copyTree(copyTree, original, nullptr);

    // Remapping waits for the complete tree, because a component may refer to a sibling that is
    // copied after it.
    RemapVisitor remap(objects, components);
    for (Component* c : copies) c->visitFields(remap);

    // The root is linked only now. Had it been linked before the walk, copying an object under
    // itself would add the copy to the children being walked.
    if (parent) {
        root.m_transform.m_parent = parent;
        parent->m_children.push_back(&root.m_transform);
        root.m_transform.touch();
    }
    // In a scene that is still being built, goLive registers the components and wakes the roots
    // later; doing it here too would list them twice. All copies are registered before the first
    // one wakes, which keeps them together and in order.
    if (target->live()) {
        for (Component* c : copies) registerComponent(*c);
        root.refreshActive(root.parentActiveInHierarchy());
    }
    return root;
}

Object& Engine::instantiateInactive(Object& original, Transform* parent) {
    const bool wasActive = original.m_activeSelf;
    original.m_activeSelf = false;  // copied with the flag; the original itself is not touched
    Object& copy = instantiate(original, parent);
    original.m_activeSelf = wasActive;
    return copy;
}

// ---------------------------------------------------------------- loop

void Engine::registerComponent(Component& c) {
    // A component is in the general list and in one more for each hook bit it reports: with the
    // frame and late-frame bits it is in three lists.
    m_components.push_back(&c);
    const unsigned hooks = c.loopHooks();
    if (hooks & Component::k_PhysicsStepHook) m_physicsStepComponents.push_back(&c);
    if (hooks & Component::k_FrameHook) m_frameComponents.push_back(&c);
    if (hooks & Component::k_LateFrameHook) m_lateFrameComponents.push_back(&c);
}

// The test reads through the pointers, so this must run after the flags are set and before the
// components are freed.
void Engine::sweepComponents() {
    const auto destroyed = [](Component* c) { return c->m_destroyed; };
    std::erase_if(m_components, destroyed);
    std::erase_if(m_physicsStepComponents, destroyed);
    std::erase_if(m_frameComponents, destroyed);
    std::erase_if(m_lateFrameComponents, destroyed);
    std::erase_if(m_startQueue, destroyed);
}

// The flag keeps a component to one entry in the queue. startQueued clears it even when it skips
// the component, so one that was inactive at that moment can be queued again.
void Engine::queueStart(Component& c) {
    if (c.m_startQueued) return;
    c.m_startQueued = true;
    m_startQueue.push_back(&c);
}

// The whole tree is marked at once, so allObjects() leaves it out from now on, but only its root
// is queued. The hooks and the freeing wait for destroyPending at the end of the frame.
void Engine::queueDestroy(Object& o) {
    auto mark = [](auto&& self, Object& obj) -> void {
        obj.m_destroyPending = true;
        for (Transform* child : obj.transform().children()) self(self, child->object());
    };
    mark(mark, o);
    m_destroyQueue.push_back(&o);
}

void Engine::startQueued() {
    // The size is read anew on each turn: a component queued by an onStart here is started in the
    // same pass. Indexing also survives the queue reallocating.
    for (size_t i = 0; i < m_startQueue.size(); ++i) {
        Component* c = m_startQueue[i];
        c->m_startQueued = false;
        if (c->m_destroyed || !c->m_activeNow || c->m_started) continue;
        c->m_started = true;
        c->onStart();
    }
    m_startQueue.clear();
}

template <class F>
void Engine::forEachLiveComponent(const std::vector<Component*>& list, F&& f) {
    // Components that join during the walk wait for the next frame.
    const size_t n = list.size();
    // Walks by index because a hook may register components and make the list reallocate. The
    // fixed count holds because sweeps, which shorten the lists, happen outside these walks.
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (c->m_activeNow && c->m_started && !c->m_destroyed) f(*c);
    }
}

void Engine::destroyObjectNow(Object& root) {
    // The tree is gathered in a buffer kept between frames (from `base` on, so a destroy set off
    // by an onDestroy below keeps the entries of this one): destroying allocates nothing.
    const size_t base = m_destroyTree.size();
    auto collect = [&](auto&& self, Object& o) -> void {
        m_destroyTree.push_back(&o);
        for (Transform* child : o.transform().children()) self(self, child->object());
    };
    collect(collect, root);
    // Entries are looked up by index since a nested destroy may reallocate the buffer. If this
    // tree fills entries 0 to 2, a nested one starts at base 3 and cuts the buffer back to 3 when
    // done.
    tearDown(
        m_destroyTree.size() - base, [&](size_t i) -> Object& { return *m_destroyTree[base + i]; }, false);
    m_destroyTree.resize(base);
    // The parent may live on, so it must drop its pointer to this child before the object is
    // freed.
    if (Transform* p = root.transform().parent()) p->detachChild(&root.transform());
    root.m_transform.m_parent = nullptr;
    root.m_transform.touch();
}

void Engine::destroyPending() {
    if (m_destroyQueue.empty()) return;
    // Swapped with a buffer kept between frames: both keep their room.
    m_destroying.clear();
    m_destroying.swap(m_destroyQueue);
    for (Object* o : m_destroying) destroyObjectNow(*o);
    m_destroying.clear();
    // Must come before the sweep of the scenes below, which frees the objects together with the
    // components these lists point at.
    sweepComponents();
    auto sweep = [](Scene& s) { std::erase_if(s.m_objects, [](const auto& o) { return o->m_destroyPending; }); };
    if (m_keptScene) sweep(*m_keptScene);
    for (auto& s : m_scenes) sweep(*s);
}

void Engine::runFrame() {
    m_time.beginFrame();
    if (!m_requests.empty()) applyPendingSceneChanges();
    startQueued();

    while (m_time.physicsStepDue()) {
        m_time.beginPhysicsStep();
        forEachLiveComponent(m_physicsStepComponents, [](Component& c) { c.onPhysicsStep(); });
        const float dt = m_time.fixedDeltaTime();
        // Subsystems are walked by index here and in the later slots, since a service made on
        // first use inside a hook may add itself and make the vector reallocate.
        for (size_t i = 0; i < m_subsystems.size(); ++i) m_subsystems[i]->onPhysicsStep(dt);
        m_time.endPhysicsStep();
    }

    for (size_t i = 0; i < m_subsystems.size(); ++i) m_subsystems[i]->onInput();
    forEachLiveComponent(m_frameComponents, [](Component& c) { c.onFrame(); });
    m_scheduler.runDue();
    const float dt = m_time.deltaTime();
    for (size_t i = 0; i < m_subsystems.size(); ++i) m_subsystems[i]->onAnimate(dt);
    forEachLiveComponent(m_lateFrameComponents, [](Component& c) { c.onLateFrame(); });
    for (size_t i = 0; i < m_subsystems.size(); ++i) m_subsystems[i]->onRender();
    m_scheduler.runEndOfFrame();
    destroyPending();
    // Driven by unscaled time, so preferences are still written out while the game is paused. It
    // runs before the writer's endFrame, which takes the saves made in this frame.
    m_prefs.tick(m_time.unscaledTime());
    m_writer.endFrame();
}

// Compares whole ticks, not floating-point seconds. Frames are not cut short, and a target already
// reached runs none.
void Engine::runUntil(double gameSeconds) {
    const int64_t target = m_time.secondsToTicks(gameSeconds);
    while (m_time.ticks() < target) {
        const int64_t before = m_time.ticks();
        runFrame();
        // Unchanged ticks alone do not mean a pause, because the first frame runs at time 0
        // without advancing; the time scale must be zero as well.
        if (m_time.ticks() == before && m_time.timeScale() == 0.0f) break;  // paused: time never gets there
    }
}

void Engine::runFrames(int count) {
    for (int i = 0; i < count; ++i) runFrame();
}

void Engine::shutdown() {
    // The flush comes first so that finish() also waits for the writes it hands over.
    m_prefs.flush();
    m_writer.finish();
}

// The pointer is not owned: a subsystem has to be removed before it is destroyed. Within each
// slot, subsystems run in the order they were added.
void Engine::addSubsystem(Subsystem* subsystem) { m_subsystems.push_back(subsystem); }
void Engine::removeSubsystem(Subsystem* subsystem) { std::erase(m_subsystems, subsystem); }

}  // namespace ju
