#pragma once
// The scenario player: the one place a script's commands become input, for `jumpup sim` and for
// the window alike, so a script plays the same headless and on screen.
//
// A command runs in the input slot of the first frame whose unscaled time is at or past its
// time, in script order, as a finger and a tester would give it:
// - click NAME: a finger down and up, in one frame, on the centre of the first active button of
//   that object name or bound to that operation (nothing when there is none);
// - jump down / up: a finger held on the jump key's centre from the down to the up;
// - axis horizontal|vertical VALUE: the movement pad's axis set;
// - type NAME TEXT: the text handed to the first interactable input field of that name;
// - pointer down|up|exit NAME: the event sent straight to the first active object of that name,
//   where something above it handles that kind;
// - swipe DIR: a fresh finger at the screen's centre, moved the swipe's travel on the next
//   frame and lifted on the one after;
// - focus lost|gained: the app's focus;
// - dump: a dump of the game into the trace; end: the play stops after this frame.
// Nothing runs after an `end`. Each command's echo (what it hit) goes to the trace when there is
// one; the input is the same without it.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/game_entry.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/scenario_script.h"
#include "platform/touch_input.h"

namespace ju {

class Button;
class Prefs;
class TraceWriter;

/// The first active component of type T, on an active object, that `match` takes, in the
/// engine's object order: what a command (and a key in the window) finds to press.
template <class T>
T* firstActive(Engine& engine, const std::function<bool(Object&, T&)>& match) {
    for (Object* o : engine.allObjects()) {
        if (!o->activeInHierarchy()) continue;
        T* c = o->getComponent<T>();
        if (c && c->isActive() && match(*o, *c)) return c;
    }
    return nullptr;
}

/// the button a `click NAME` presses: the first active one of that object name or bound to
/// that operation; nullptr when there is none
Button* clickTarget(Engine& engine, const std::string& name);

/// Writes the script's `store` directives into the store; called once the data folder is open,
/// before the first scene loads.
void presetStore(Prefs& prefs, const ScenarioScript& script);

/// the scene a play of the script opens on: the script's `scene`, else the game's first
std::string firstSceneOf(const ScenarioScript& script, const GameEntry& game);

class ScenarioPlayer final : public Subsystem {
public:
    /// Joins the engine's loop (leaves it when destroyed); the script must outlive the player.
    /// `trace`, when given, gets each command's echo as it runs and the dumps the script asks for.
    ScenarioPlayer(Engine& engine, const ScenarioScript& script, TraceWriter* trace = nullptr);
    ~ScenarioPlayer() override;
    ScenarioPlayer(const ScenarioPlayer&) = delete;
    ScenarioPlayer& operator=(const ScenarioPlayer&) = delete;

    /// called by the loop in the input slot: the swipes' next steps, then the commands now due
    void onInput() override;

    /// an `end` has run
    bool ended() const { return m_ended; }
    /// every command has run, and a second of game time has passed since the last one's frame
    /// (or, while the game is paused, a second of unscaled time: a paused game would never get there)
    bool settled() const;

private:
    void run(const ScenarioCommand& c);
    int64_t unscaledTicks() const;

    Engine& m_engine;
    TraceWriter* m_trace;
    const std::vector<ScenarioCommand>& m_commands;
    std::vector<int64_t> m_due;  ///< each command's time in ticks
    size_t m_next = 0;
    ScriptedSwipes m_swipes;
    int m_swipeCount = 0;
    Vec2 m_jumpAt{0.0f};
    bool m_jumpDown = false;
    bool m_ended = false;
    int64_t m_lastGameTicks = 0;
    int64_t m_lastUnscaledTicks = 0;
};

}  // namespace ju
