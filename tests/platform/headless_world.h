#pragma once
// A headless engine for tests: scenes built from lambdas, time moved only through step/simulate.

#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/object.h"

namespace ju::test {

class HeadlessWorld {
public:
    explicit HeadlessWorld(int fps = GameTime::k_framesPerSecond, uint64_t seed = 0)
        : engine(EngineConfig{fps, seed}) {}

    /// registers a scene under a name and loads it now, as the app does at start-up
    Scene& load(const std::string& name, SceneBuilder builder) {
        engine.registerScene(name, std::move(builder));
        engine.loadScene(name);
        engine.applyPendingSceneChanges();
        return *engine.findScene(name);
    }
    /// one frame
    void step() { engine.runFrame(); }
    /// frames until this much more game time has passed
    void simulate(double seconds) { engine.runUntil(engine.time().time() + seconds); }
    double now() const { return engine.time().time(); }

    Engine engine;
};

/// A component that writes what happens to it into a shared journal.
class Recorder : public ComponentOf<Recorder> {
public:
    static constexpr const char* k_className = "Recorder";
    explicit Recorder(std::vector<std::string>* journal = nullptr, std::string label = "r")
        : journal(journal), label(std::move(label)) {}
    void onCreate() override { note("create"); }
    void onActivate() override { note("activate"); }
    void onStart() override { note("start"); }
    void onFrame() override { note("frame"); }
    void onPhysicsStep() override { note("physics"); }
    void onLateFrame() override { note("late"); }
    void onDeactivate() override { note("deactivate"); }
    void onDestroy() override { note("destroy"); }
    void note(const std::string& what) {
        if (journal) journal->push_back(label + ":" + what);
    }
    std::vector<std::string>* journal;
    std::string label;
};

}  // namespace ju::test
