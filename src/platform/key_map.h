#pragma once
// A scene's keyboard table: which keys press which on-screen controls, named by the operations
// the scene bound to its buttons. The window knows keys, never the game's operations; a scene
// that wants a key for a control says so here.

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/component.h"

namespace ju {

/// The keys a window offers for on-screen buttons (the arrows and WASD stay with the movement
/// pad, or swipe where there is none; Space holds the jump key where one is shown).
enum class ControlKey {
    Enter,   ///< Return and the keypad's Enter
    Escape,  ///< Esc
    J,       ///< the letter J
    Space,   ///< the space bar, where no jump key is shown
};

/// The window presses, at its centre as a finger would, the first active button bound to one
/// of the key's operations: the operations in the order bound here, the scene's tables in
/// object order. A key no active table names does nothing.
class KeyMap final : public ComponentOf<KeyMap> {
public:
    static constexpr const char* k_className = "KeyMap";
    bool isGameComponent() const override { return false; }

    struct Binding {
        ControlKey key;
        std::vector<std::string> operations;
    };

    /// adds operations to the key's list, after the ones already bound
    void bind(ControlKey key, std::initializer_list<const char*> operations);
    /// the key's operations in order; empty when the key is not bound here
    const std::vector<std::string>& operations(ControlKey key) const;
    const std::vector<Binding>& bindings() const { return m_bindings; }

private:
    std::vector<Binding> m_bindings;
};

/// the key's name as a player reads it ("Enter", "Escape", "J", "Space")
const char* controlKeyName(ControlKey key);

}  // namespace ju
