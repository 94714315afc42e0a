#pragma once
// A screen state of the runner mode (the loadout, the run, the game over). The GameManager keeps
// them on a stack by name (states::k_...) and ticks the top one every frame; a state never ticks itself.

#include <string>

#include "platform/component.h"
#include "runner/states/state_names.h"

namespace ju::runner {

class GameManager;

class AState : public Component {
public:
    /// the owning manager; set by the manager when it registers the state
    GameManager* manager = nullptr;

    void visitFields(FieldVisitor& v) override;

    /// called by the manager when the state becomes the top; `from` is the previous top, or
    /// nullptr for the first state
    virtual void Enter(AState* from) = 0;
    /// called by the manager before the state stops being the top; `to` is the state entered next
    virtual void Exit(AState* to) = 0;
    /// called by the manager once per frame while the state is the top
    virtual void Tick() = 0;
    /// the state's name, its key in the manager
    virtual std::string GetName() const = 0;
};

}  // namespace ju::runner
