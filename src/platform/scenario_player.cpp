/*
 * Turns a parsed script's commands into touches, axis values, text, pointer events and focus
 * changes as their times come. The constructor converts each time to ticks and joins the engine's
 * loop; from then on onInput first advances running swipes, then hands the due commands to run.
 * There each command looks up its target, writes its echo and only then gives the input, so the
 * trace shows the cause ahead of its effects. The caller polls ended and settled after each frame
 * to know when to stop.
 */
#include "platform/scenario_player.h"

#include <cmath>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/pointer_ids.h"
#include "platform/prefs.h"
#include "platform/trace.h"
#include "platform/ui.h"
#include "platform/ui_events.h"

namespace ju {

namespace {

// Inactive objects are passed over, so a hidden object does not block a visible one of the same
// name. Among several active ones the first in the engine's order wins.
Object* findActiveObject(Engine& engine, const std::string& name) {
    for (Object* o : engine.allObjects())
        if (o->activeInHierarchy() && o->name() == name) return o;
    return nullptr;
}

/// A command's input record for the trace; without a trace it holds and writes nothing.
class Echo {
public:
    Echo(TraceWriter* trace, const ScenarioCommand& c) : m_trace(trace) {
        if (m_trace) m_fields = {{"cmd", scenarioVerbWord(c.verb)}, {"line", c.line}};
    }
    bool tracing() const { return m_trace != nullptr; }
    template <class T>
    void set(const char* key, T&& value) {
        // Nothing is stored without a trace, so run can call this freely. Work that only serves
        // the echo, such as a raycast, is guarded by tracing() instead.
        if (m_trace) m_fields[key] = std::forward<T>(value);
    }
    /// the object's name in the trace, or null
    void setObject(const char* key, const Object* object) {
        if (m_trace) m_fields[key] = object ? nlohmann::json(m_trace->nameOf(*object)) : nlohmann::json(nullptr);
    }
    void write() {
        // The fields are moved out, so an Echo is written once, as the last thing done with it.
        if (m_trace) m_trace->write("input", std::move(m_fields));
    }

private:
    TraceWriter* m_trace;
    nlohmann::json m_fields;
};

// Exit is the default because the parser lets only down, up and exit through for a pointer
// command.
PointerEventKind pointerKind(ScenarioMode mode) {
    switch (mode) {
        case ScenarioMode::Down: return PointerEventKind::Down;
        case ScenarioMode::Up: return PointerEventKind::Up;
        default: return PointerEventKind::Exit;
    }
}

}  // namespace

Button* clickTarget(Engine& engine, const std::string& name) {
    // Both tests are made on each button in turn, so an earlier button bound to the operation wins
    // over a later one with that object name.
    return firstActive<Button>(engine, [&](Object& o, Button& b) { return o.name() == name || b.boundTo(name); });
}

void presetStore(Prefs& prefs, const ScenarioScript& script) {
    // Stores are written in script order, so for a repeated key the last line is written last.
    for (const ScenarioStore& store : script.stores) {
        switch (store.kind) {
            case PrefsKind::Int: prefs.setInt(store.key, store.intValue); break;
            case PrefsKind::Float: prefs.setFloat(store.key, store.floatValue); break;
            case PrefsKind::String: prefs.setString(store.key, store.stringValue); break;
        }
    }
}

std::string firstSceneOf(const ScenarioScript& script, const GameEntry& game) {
    return script.scene.value_or(game.firstScene);
}

ScenarioPlayer::ScenarioPlayer(Engine& engine, const ScenarioScript& script, TraceWriter* trace)
    : m_engine(engine), m_trace(trace), m_commands(script.commands) {
    // m_due runs parallel to m_commands: the same index gives a command and its time. Converting
    // once lets onInput compare whole ticks instead of fractions of a second.
    m_due.reserve(m_commands.size());
    for (const ScenarioCommand& c : m_commands) m_due.push_back(engine.time().secondsToTicks(c.at));
    engine.addSubsystem(this);
}

ScenarioPlayer::~ScenarioPlayer() { m_engine.removeSubsystem(this); }

int64_t ScenarioPlayer::unscaledTicks() const {
    const GameTime& time = m_engine.time();
    // Rounded, not truncated: a product that lands a hair under a whole tick would otherwise count
    // as the tick before, and a command due on it would wait another frame.
    return std::llround(time.unscaledTime() * static_cast<double>(time.ticksPerSecond()));
}

void ScenarioPlayer::onInput() {
    // Running swipes step before new commands, so a swipe started below gets its first step from a
    // later call and not in its starting frame.
    m_swipes.run(m_engine.service<TouchInput>(), m_engine.time().frameCount());
    const int64_t now = unscaledTicks();
    // A long frame may pass several times at once, and all the commands due then run in it. For
    // example, with commands at 1.0 and 1.01 and a frame at 1.02, both run here in script order.
    while (m_next < m_commands.size() && m_due[m_next] <= now && !m_ended) {
        run(m_commands[m_next++]);
        if (m_next == m_commands.size()) {
            // Both clocks are noted at the last command, because settled may have to measure its
            // second on either one.
            m_lastGameTicks = m_engine.time().ticks();
            m_lastUnscaledTicks = unscaledTicks();
        }
    }
}

bool ScenarioPlayer::settled() const {
    // A swipe still under way holds the run open even when its command was the last. A script
    // without commands passes here at once, and its second counts from tick 0, where both marks
    // start.
    if (m_next < m_commands.size() || m_swipes.busy()) return false;
    const GameTime& time = m_engine.time();
    const int64_t second = time.ticksPerSecond();
    if (time.ticks() - m_lastGameTicks >= second) return true;
    // Only a time scale of exactly zero falls back to unscaled time; in slow motion the wait is
    // still a full second of game time.
    return time.timeScale() == 0.0f && unscaledTicks() - m_lastUnscaledTicks >= second;
}

void ScenarioPlayer::run(const ScenarioCommand& c) {
    namespace ids = pointer_ids;
    Echo echo(m_trace, c);
    auto& touch = m_engine.service<TouchInput>();
    auto& ui = m_engine.service<UiEvents>();
    switch (c.verb) {
        case ScenarioVerb::Click: {
            Button* button = clickTarget(m_engine, c.name);
            echo.set("name", c.name);
            echo.set("hit", button != nullptr);
            if (!button) return echo.write();
            // The click goes through touch input at a screen point, so whatever lies there
            // receives it. The echo's target shows what the raycast finds, which may differ from
            // the button if something covers it.
            const Vec2 at = shownUiBox(button->object()).center();
            if (echo.tracing()) echo.setObject("target", ui.raycast(at));
            echo.write();
            touch.beginTouch(ids::k_scriptClick, at);
            touch.endTouch(ids::k_scriptClick, at);
            return;
        }
        case ScenarioVerb::Jump: {
            echo.set("action", c.mode);
            if (c.variant == ScenarioMode::Down) {
                JumpKeyControl* key =
                    firstActive<JumpKeyControl>(m_engine, [](Object&, JumpKeyControl&) { return true; });
                echo.set("hit", key != nullptr);
                if (!key) return echo.write();
                // The point is kept so that the later up lifts the finger where it went down, even
                // if the key has since moved or gone.
                m_jumpAt = shownUiBox(key->object()).center();
                if (echo.tracing()) echo.setObject("target", ui.raycast(m_jumpAt));
                echo.write();
                touch.beginTouch(ids::k_scriptJump, m_jumpAt);
                m_jumpDown = true;
            } else {
                echo.set("hit", m_jumpDown);
                echo.write();
                // An up without a held finger is echoed as a miss and sends nothing.
                if (m_jumpDown) touch.endTouch(ids::k_scriptJump, m_jumpAt);
                m_jumpDown = false;
            }
            return;
        }
        case ScenarioVerb::Axis:
            echo.set("axis", c.mode);
            echo.set("value", static_cast<double>(c.value));
            echo.write();
            touch.setAxis(c.variant == ScenarioMode::Horizontal ? "Horizontal" : "Vertical", c.value);
            return;
        case ScenarioVerb::Type: {
            // A field that is not interactable is skipped in the search itself, so a later field
            // of the same name can still take the text.
            InputField* field = firstActive<InputField>(
                m_engine, [&](Object& o, InputField& f) { return o.name() == c.name && f.interactable; });
            echo.set("name", c.name);
            echo.set("text", c.text);
            echo.set("hit", field != nullptr);
            echo.write();
            if (field) field->type(c.text);
            return;
        }
        case ScenarioVerb::Pointer: {
            const PointerEventKind kind = pointerKind(c.variant);
            Object* object = findActiveObject(m_engine, c.name);
            // This decides whether to send at all and names the target in the echo. The event
            // itself is sent to the named object, without a touch or a raycast.
            Object* target = object ? ui.findHandler(*object, kind) : nullptr;
            echo.set("action", c.mode);
            echo.set("name", c.name);
            echo.set("hit", target != nullptr);
            if (target) echo.setObject("target", target);
            echo.write();
            if (target)
                ui.send(*object, kind, PointerEvent{ids::k_scriptPointer, shownUiBox(*object).center(), Vec2{0.0f}});
            return;
        }
        case ScenarioVerb::Swipe:
            echo.set("direction", c.mode);
            echo.write();
            // The modulo applies to the count alone, so finger ids cycle within their own range.
            // If k_swipeFingers were 4, the fifth swipe would take the first one's id again, which
            // lets swipes overlap on different fingers.
            m_swipes.start(touch, ids::k_scriptFirstSwipe + m_swipeCount++ % ids::k_swipeFingers, c.swipe,
                           m_engine.time().frameCount());
            return;
        case ScenarioVerb::Focus:
            echo.set("state", c.mode);
            echo.write();
            m_engine.app().setFocused(c.variant == ScenarioMode::Gained);
            return;
        case ScenarioVerb::Dump:
            echo.write();
            if (m_trace) m_trace->writeDump();
            return;
        case ScenarioVerb::End:
            echo.write();
            // This stops the loop in onInput at once, while the frame itself goes on to its end.
            m_ended = true;
            return;
    }
}

}  // namespace ju
