#pragma once
// The runner mode's owner: the screen states by name, a stack of them of which the top one is
// the active screen, and the per-frame tick of that top state.
//
// The enable sequence enters the first state at once, so the state objects must be active by
// then: a scene places them before the manager's object.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"

namespace ju::runner {

class AState;
class ConsumableDatabase;

class GameManager : public ComponentOf<GameManager> {
public:
    static constexpr const char* k_className = "GameManager";

    // ---- editor-assigned ----
    /// every state of the mode; the first one is the initial state
    std::vector<AState*> states;
    /// the power-up catalogue, loaded on enable
    ConsumableDatabase* m_ConsumableDatabase = nullptr;

    /// the manager enabled last in this engine, or nullptr
    static GameManager* instance(Engine& engine);

    void visitFields(FieldVisitor& v) override;
    /// called by the engine whenever the manager becomes active: loads the player data and the
    /// power-up catalogue, registers the states and enters the first one afresh
    void onActivate() override;
    /// called by the loop every frame: ticks the top state only
    void onFrame() override;
    /// called by the engine when the manager goes away: it stops being the instance
    void onDestroy() override;

    /// the last element of the stack, or nullptr when it is empty
    AState* topState() const { return m_StateStack.empty() ? nullptr : m_StateStack.back(); }
    /// the stack, bottom first
    const std::vector<AState*>& stateStack() const { return m_StateStack; }

    /// puts the named state on top of the current one
    void PushState(std::string_view name);
    /// removes the top state and returns to the one below
    void PopState();
    /// replaces the top state by the named one; the depth stays the same
    void SwitchState(std::string_view newState);
    /// the state registered under that name, or nullptr
    AState* FindState(std::string_view stateName) const;

private:
    std::vector<AState*> m_StateStack;
    std::map<std::string, AState*, std::less<>> m_StateDict;
};

}  // namespace ju::runner
