#include "platform/scenario.h"

#include <cmath>
#include <exception>

#include "platform/app_setup.h"
#include "platform/engine.h"
#include "platform/headless_session.h"
#include "platform/object.h"
#include "platform/touch_input.h"
#include "platform/trace.h"
#include "platform/ui.h"

namespace ju {

namespace {

// Fingers the runner uses: one for clicks, one for the jump key, one for direct pointer events,
// and a fresh one for every swipe.
constexpr int k_clickFinger = 1;
constexpr int k_jumpFinger = 2;
constexpr int k_pointerFinger = 3;
constexpr int k_firstSwipeFinger = 10;

const char* verbName(ScenarioVerb verb) {
    switch (verb) {
        case ScenarioVerb::Click: return "click";
        case ScenarioVerb::Jump: return "jump";
        case ScenarioVerb::Axis: return "axis";
        case ScenarioVerb::Type: return "type";
        case ScenarioVerb::Pointer: return "pointer";
        case ScenarioVerb::Swipe: return "swipe";
        case ScenarioVerb::Focus: return "focus";
        case ScenarioVerb::Dump: return "dump";
        case ScenarioVerb::End: return "end";
    }
    return "?";
}

/// Runs the script's commands in the loop's input slot, as a finger and a tester would.
class ScenarioRunner final : public Subsystem {
public:
    ScenarioRunner(Engine& engine, TraceWriter& trace, const std::vector<ScenarioCommand>& commands)
        : m_engine(engine), m_trace(trace), m_commands(commands) {
        m_due.reserve(commands.size());
        for (const ScenarioCommand& c : commands) m_due.push_back(engine.time().secondsToTicks(c.at));
    }

    void onInput() override {
        runSwipeSteps();
        const int64_t now = unscaledTicks();
        while (m_next < m_commands.size() && m_due[m_next] <= now && !m_endRequested) {
            run(m_commands[m_next++]);
            if (m_next == m_commands.size()) markLastCommand();
        }
    }

    bool endRequested() const { return m_endRequested; }

    /// every command has run, and a second of game time has passed since the last one's frame
    /// (or, while the game is paused, a second of unscaled time: a paused game would never get there)
    bool settled() const {
        if (m_next < m_commands.size() || m_swipes.busy()) return false;
        const GameTime& time = m_engine.time();
        const int64_t second = time.ticksPerSecond();
        if (time.ticks() - m_lastGameTicks >= second) return true;
        return time.timeScale() == 0.0f && unscaledTicks() - m_lastUnscaledTicks >= second;
    }

private:
    int64_t unscaledTicks() const {
        const GameTime& time = m_engine.time();
        return std::llround(time.unscaledTime() * static_cast<double>(time.ticksPerSecond()));
    }

    void markLastCommand() {
        m_lastGameTicks = m_engine.time().ticks();
        m_lastUnscaledTicks = unscaledTicks();
    }

    void runSwipeSteps() { m_swipes.run(m_engine.service<TouchInput>(), m_engine.time().frameCount()); }

    template <class T>
    T* findActive(const std::function<bool(Object&, T&)>& match) const {
        for (Object* o : m_engine.allObjects()) {
            if (!o->activeInHierarchy()) continue;
            T* c = o->getComponent<T>();
            if (c && c->isActive() && match(*o, *c)) return c;
        }
        return nullptr;
    }

    Object* findActiveObject(const std::string& name) const {
        for (Object* o : m_engine.allObjects())
            if (o->activeInHierarchy() && o->name() == name) return o;
        return nullptr;
    }

    nlohmann::json nameOrNull(const Object* o) const {
        return o ? nlohmann::json(m_trace.nameOf(*o)) : nlohmann::json(nullptr);
    }

    void run(const ScenarioCommand& c) {
        nlohmann::json echo{{"cmd", verbName(c.verb)}, {"line", c.line}};
        auto& touch = m_engine.service<TouchInput>();
        auto& ui = m_engine.service<UiEvents>();
        switch (c.verb) {
            case ScenarioVerb::Click: {
                Button* button =
                    findActive<Button>([&](Object& o, Button& b) { return o.name() == c.name || b.boundTo(c.name); });
                echo["name"] = c.name;
                echo["hit"] = button != nullptr;
                if (!button) return m_trace.write("input", std::move(echo));
                const Vec2 at = shownUiBox(button->object()).center();
                echo["target"] = nameOrNull(ui.raycast(at));
                m_trace.write("input", std::move(echo));
                touch.beginTouch(k_clickFinger, at);
                touch.endTouch(k_clickFinger, at);
                return;
            }
            case ScenarioVerb::Jump: {
                echo["action"] = c.mode;
                if (c.mode == "down") {
                    JumpKeyControl* key = findActive<JumpKeyControl>([](Object&, JumpKeyControl&) { return true; });
                    echo["hit"] = key != nullptr;
                    if (!key) return m_trace.write("input", std::move(echo));
                    m_jumpAt = shownUiBox(key->object()).center();
                    echo["target"] = nameOrNull(ui.raycast(m_jumpAt));
                    m_trace.write("input", std::move(echo));
                    touch.beginTouch(k_jumpFinger, m_jumpAt);
                    m_jumpDown = true;
                } else {
                    echo["hit"] = m_jumpDown;
                    m_trace.write("input", std::move(echo));
                    if (m_jumpDown) touch.endTouch(k_jumpFinger, m_jumpAt);
                    m_jumpDown = false;
                }
                return;
            }
            case ScenarioVerb::Axis:
                echo["axis"] = c.mode;
                echo["value"] = static_cast<double>(c.value);
                m_trace.write("input", std::move(echo));
                touch.setAxis(c.mode == "horizontal" ? "Horizontal" : "Vertical", c.value);
                return;
            case ScenarioVerb::Type: {
                InputField* field = findActive<InputField>(
                    [&](Object& o, InputField& f) { return o.name() == c.name && f.interactable; });
                echo["name"] = c.name;
                echo["text"] = c.text;
                echo["hit"] = field != nullptr;
                m_trace.write("input", std::move(echo));
                if (field) field->type(c.text);
                return;
            }
            case ScenarioVerb::Pointer: {
                const PointerEventKind kind = c.mode == "down" ? PointerEventKind::Down
                                              : c.mode == "up" ? PointerEventKind::Up
                                                               : PointerEventKind::Exit;
                Object* object = findActiveObject(c.name);
                Object* target = object ? ui.findHandler(*object, kind) : nullptr;
                echo["action"] = c.mode;
                echo["name"] = c.name;
                echo["hit"] = target != nullptr;
                if (target) echo["target"] = m_trace.nameOf(*target);
                m_trace.write("input", std::move(echo));
                if (target) {
                    const PointerEvent event{k_pointerFinger, shownUiBox(*object).center(), Vec2{0.0f}};
                    ui.send(*object, kind, event);
                }
                return;
            }
            case ScenarioVerb::Swipe: {
                echo["direction"] = c.mode;
                m_trace.write("input", std::move(echo));
                m_swipes.start(touch, k_firstSwipeFinger + m_swipeCount++, c.mode, m_engine.time().frameCount());
                return;
            }
            case ScenarioVerb::Focus:
                echo["state"] = c.mode;
                m_trace.write("input", std::move(echo));
                m_engine.app().setFocused(c.mode == "gained");
                return;
            case ScenarioVerb::Dump:
                m_trace.write("input", std::move(echo));
                m_trace.writeDump();
                return;
            case ScenarioVerb::End:
                m_trace.write("input", std::move(echo));
                m_endRequested = true;
                return;
        }
    }

    Engine& m_engine;
    TraceWriter& m_trace;
    const std::vector<ScenarioCommand>& m_commands;
    std::vector<int64_t> m_due;  ///< each command's time in ticks
    size_t m_next = 0;
    ScriptedSwipes m_swipes;
    int m_swipeCount = 0;
    Vec2 m_jumpAt{0.0f};
    bool m_jumpDown = false;
    bool m_endRequested = false;
    int64_t m_lastGameTicks = 0;
    int64_t m_lastUnscaledTicks = 0;
};

void presetStore(Prefs& prefs, const ScenarioStore& store) {
    switch (store.kind) {
        case PrefsKind::Int: prefs.setInt(store.key, store.intValue); break;
        case PrefsKind::Float: prefs.setFloat(store.key, store.floatValue); break;
        case PrefsKind::String: prefs.setString(store.key, store.stringValue); break;
    }
}

ScenarioOutcome failure(std::string why) {
    ScenarioOutcome outcome;
    outcome.status = ScenarioOutcome::Status::Failure;
    outcome.failure = std::move(why);
    return outcome;
}

}  // namespace

ScenarioOutcome runScenario(const ScenarioScript& script, const ScenarioOptions& options, const ScenarioGame& game,
                            std::ostream& out) {
    try {
        Engine engine(EngineConfig{options.framesPerSecond, options.seed.value_or(script.seed.value_or(0))});
        engine.log().setEcho(false);  // the trace has every record
        if (game.registerScenes) game.registerScenes(engine);
        const std::string first = script.scene.value_or(game.firstScene);
        if (!engine.hasScene(first)) {
            if (!script.scene) return failure("the app's first scene '" + first + "' is not registered");
            ScenarioOutcome outcome;
            outcome.status = ScenarioOutcome::Status::ScriptError;
            outcome.errors.push_back(ScenarioError{script.sceneLine, "unknown scene '" + first + "'"});
            return outcome;
        }
        if (!PlatformClock::isValid(options.date)) return failure("the date is not a real date");

        TraceWriter trace(engine, out);
        trace.attach();
        std::string problem;
        if (!openSession(engine, options.dataFolder, options.locale, options.streamingAssets, problem))
            return failure(problem);
        engine.clock().setFixed(options.date);
        for (const ScenarioStore& store : script.stores) presetStore(engine.prefs(), store);

        engine.loadScene(first);
        engine.applyPendingSceneChanges();
        ScenarioRunner runner(engine, trace, script.commands);
        engine.addSubsystem(&runner);
        for (;;) {
            engine.runFrame();
            if (runner.endRequested() || engine.app().quitRequested() || runner.settled()) break;
        }
        trace.writeDump();
        engine.removeSubsystem(&runner);
        trace.detach();
        engine.shutdown();
        out.flush();
        if (!out) return failure("the trace could not be written");
        // The trace has the error itself; the run says it did not keep what it played.
        if (const std::string unsaved = unsavedData(engine); !unsaved.empty())
            return failure("the data folder '" + options.dataFolder.string() + "' could not be written: " + unsaved +
                           " not saved");
        return ScenarioOutcome{};
    } catch (const std::exception& e) {
        return failure(std::string("internal failure: ") + e.what());
    }
}

}  // namespace ju
