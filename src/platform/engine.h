#pragma once
// The engine: one loop, one clock, the loaded scenes and the services every component reaches
// through Component::engine().
//
// Frame order of runFrame():
//  1. game time advances by one frame (the first frame runs at time 0)
//  2. pending scene changes: the old scenes ran until now; the new scene's components are
//     created, in the builder's order, then started, before this frame's physics
//  3. start of components that became active since the last frame
//  4. physics steps, as many as the accumulated game time asks (none while paused); in each:
//     game time is the step's own, every component's onPhysicsStep, then the subsystems
//     (the physics world steps and delivers trigger and collision entries)
//  5. input: subsystems' onInput (the scenario player's commands, the window's events)
//  6. every component's onFrame
//  7. due sequences, in start order
//  8. animation (subsystems' onAnimate)
//  9. every component's onLateFrame
// 10. render (subsystems' onRender; only when a window exists)
// 11. end-of-frame sequences
// 12. deferred destroys, then the preferences store's write-out schedule, then the file writer
//     delivers the outcomes of finished writes and takes this frame's saves (file_writer.h)
// Hooks only reach components that are active and started; a component activated during a
// frame starts in step 3 of the next one.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/analytics.h"
#include "platform/app.h"
#include "platform/clock.h"
#include "platform/file_writer.h"
#include "platform/log.h"
#include "platform/math.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/sequence.h"
#include "platform/time.h"

namespace ju {

class Object;
class Component;

/// An engine service with its own slots in the frame (physics, animation, input, rendering).
class Subsystem {
public:
    virtual ~Subsystem() = default;
    /// called by the engine after a scene's objects are built and before its components are created
    virtual void onSceneBuilt(Scene&) {}
    /// called by the engine before a scene's objects are destroyed
    virtual void onSceneUnloading(Scene&) {}
    /// called once per physics step, after every component's onPhysicsStep
    virtual void onPhysicsStep(float /*dt*/) {}
    /// called once per frame in the input slot
    virtual void onInput() {}
    /// called once per frame after sequences (dt: the frame's game time)
    virtual void onAnimate(float /*dt*/) {}
    /// called once per frame after the late hooks
    virtual void onRender() {}
};

using AnimValue = std::variant<bool, int32_t, float, std::monostate>;  ///< monostate: a trigger

/// What a tester would want to see, reported as it happens (the scenario trace listens).
class EngineObserver {
public:
    virtual ~EngineObserver() = default;
    virtual void onSceneLoaded(const Scene&) {}
    /// an object's own active flag changed
    virtual void onActiveChanged(const Object&, bool /*active*/) {}
    /// a label's, input field's or 3D text's text was set
    virtual void onText(const Object&, std::string_view) {}
    /// an image colour was set
    virtual void onColor(const Object&, const Vec4&) {}
    virtual void onAnimParam(const Object&, std::string_view /*param*/, const AnimValue&) {}
    /// a trigger entry was delivered: the entering object and the volume's object
    virtual void onTrigger(const Object& /*entering*/, const Object& /*volume*/) {}
    virtual void onAudioPlay(const Object&, std::string_view /*clip*/) {}
};

/// An engine-wide service made on first use (physics, touch input, audio, UI events). A service
/// that needs slots in the frame also derives from Subsystem and adds itself in its constructor.
/// Services are constructed with the engine (`explicit T(Engine&)`) and outlive every scene.
class Service {
public:
    virtual ~Service() = default;
};

namespace detail {
size_t nextServiceIndex();
template <class T>
size_t serviceIndex() {
    static const size_t index = nextServiceIndex();
    return index;
}
}  // namespace detail

struct EngineConfig {
    int framesPerSecond = GameTime::k_framesPerSecond;
    uint64_t seed = 0;
};

class Engine {
public:
    explicit Engine(const EngineConfig& config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Log& log() { return m_log; }
    GameTime& time() { return m_time; }
    const GameTime& time() const { return m_time; }
    Scheduler& scheduler() { return m_scheduler; }
    Random& random() { return m_random; }
    Prefs& prefs() { return m_prefs; }
    Analytics& analytics() { return m_analytics; }
    /// writes the kept files (preferences, the runner's save), off the game thread once started
    FileWriter& fileWriter() { return m_writer; }
    PlatformClock& clock() { return m_clock; }
    Application& app() { return m_app; }

    /// the engine's one instance of a service, made on first use
    template <class T>
    T& service() {
        static_assert(std::is_base_of_v<Service, T>);
        const size_t i = detail::serviceIndex<T>();
        if (i >= m_services.size()) m_services.resize(i + 1);
        if (!m_services[i]) {
            m_services[i] = std::make_unique<T>(*this);
            m_serviceOrder.push_back(i);
        }
        return static_cast<T&>(*m_services[i]);
    }
    /// the service if it has been made, else nullptr
    template <class T>
    T* findService() const {
        const size_t i = detail::serviceIndex<T>();
        return i < m_services.size() ? static_cast<T*>(m_services[i].get()) : nullptr;
    }

    // ---- scenes ----
    void registerScene(std::string name, SceneBuilder builder);
    bool hasScene(std::string_view name) const;
    /// the names of every registered scene, sorted
    std::vector<std::string> sceneNames() const;
    /// Replaces every loaded scene (but kept-alive objects) at the start of the next frame.
    /// An unknown name logs an error naming it; nothing changes.
    void loadScene(std::string_view name);
    /// As loadScene, completing on a later frame; the operation reports when it is done.
    std::shared_ptr<AsyncOperation> loadSceneAsync(std::string_view name);
    /// adds a scene beside the loaded ones at the start of the next frame
    void loadSceneAdditive(std::string_view name);
    /// unloads a loaded scene by name at the start of the next frame
    void unloadScene(std::string_view name);
    /// Performs pending scene changes now. Only between frames (tests and start-up use it).
    void applyPendingSceneChanges();
    /// moves the object (a root) to the engine's own scene, which no load replaces
    void keepAlive(Object& object);
    /// loaded scenes in load order (the kept-alive objects' scene is apart: keptScene())
    const std::vector<std::unique_ptr<Scene>>& loadedScenes() const { return m_scenes; }
    Scene* keptScene() const { return m_keptScene.get(); }
    /// the most recently loaded scene, where new runtime objects go; nullptr before any load
    Scene* activeScene() const;
    Scene* findScene(std::string_view name) const;
    /// first object of that name in the loaded scenes (creation order), active or not
    Object* findObject(std::string_view name) const;
    /// every object of the loaded scenes, in creation order
    std::vector<Object*> allObjects() const;

    /// Copies an object tree (all components, settings and fields); references that point
    /// inside the copied tree are remapped to the copies, others are kept.
    Object& instantiate(Object& original, Transform* parent = nullptr);
    /// As instantiate, with the copy's root inactive whatever the original's flag: nothing of it
    /// starts or joins physics until the caller has placed it and activates it.
    Object& instantiateInactive(Object& original, Transform* parent = nullptr);

    // ---- loop ----
    /// runs one frame in the order written at the top of this header
    void runFrame();
    /// runs frames until the given game time (s) is reached
    void runUntil(double gameSeconds);
    void runFrames(int count);
    /// flushes the preferences store and waits for the file writer; called at quit
    void shutdown();

    void addSubsystem(Subsystem* subsystem);
    void removeSubsystem(Subsystem* subsystem);
    void setObserver(EngineObserver* observer) { m_observer = observer ? observer : &m_nullObserver; }
    EngineObserver& observer() { return *m_observer; }

    /// components started and active, in creation order (nullptr holes are skipped by callers)
    const std::vector<Component*>& components() const { return m_components; }

private:
    friend class Object;
    friend class Component;
    friend class Scene;

    struct SceneRequest {
        enum class Kind { Replace, Additive, Unload } kind;
        std::string name;
        std::shared_ptr<AsyncOperation> op;
    };

    void requestScene(SceneRequest::Kind kind, std::string_view name, std::shared_ptr<AsyncOperation> op);
    void performRequest(SceneRequest& request);
    void buildScene(const std::string& name);
    void destroySceneObjects(Scene& scene);
    /// Objects `at(0)` to `at(count - 1)` leave the loop: the active ones are deactivated, then
    /// every component is destroyed (onDestroy once, its sequences stopped). Read by index, as a
    /// hook may grow the storage behind `at`.
    template <class At>
    void tearDown(size_t count, At at, bool markDestroyPending);
    void goLive(Scene& scene);
    void startQueued();
    void destroyPending();
    void destroyObjectNow(Object& object);
    void registerComponent(Component& c);
    void queueStart(Component& c);
    void queueDestroy(Object& o);
    uint64_t nextObjectId() { return ++m_lastObjectId; }
    template <class F>
    void forEachLiveComponent(const std::vector<Component*>& list, F&& f);
    /// drops the destroyed components from the loop's lists
    void sweepComponents();

    Log m_log;
    std::vector<std::unique_ptr<Service>> m_services;  ///< by service index; destroyed after the scenes (see ~Engine)
    std::vector<size_t> m_serviceOrder;                ///< service indices in the order the services were made
    GameTime m_time;
    Scheduler m_scheduler{m_time};
    Random m_random;
    FileWriter m_writer;  ///< before the store, so it outlives every owner of a slot
    Prefs m_prefs;
    Analytics m_analytics;
    PlatformClock m_clock;
    Application m_app;

    std::unordered_map<std::string, SceneBuilder> m_builders;
    std::vector<std::unique_ptr<Scene>> m_scenes;  ///< loaded scenes in load order
    std::unique_ptr<Scene> m_keptScene;            ///< kept-alive objects; no load replaces it
    std::vector<SceneRequest> m_requests;
    std::vector<Subsystem*> m_subsystems;
    EngineObserver m_nullObserver;
    EngineObserver* m_observer = &m_nullObserver;

    std::vector<Component*> m_components;  ///< every live component in creation order
    // Those of them whose class has the hook, in the same order: the loop walks only these.
    std::vector<Component*> m_physicsStepComponents;
    std::vector<Component*> m_frameComponents;
    std::vector<Component*> m_lateFrameComponents;
    std::vector<Component*> m_startQueue;
    std::vector<Object*> m_destroyQueue;
    std::vector<Object*> m_destroying;   ///< the queue being worked through
    std::vector<Object*> m_destroyTree;  ///< objects of the trees being destroyed
    uint64_t m_lastObjectId = 0;
};

}  // namespace ju
