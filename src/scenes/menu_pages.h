#pragma once
// The in-game menu's pages take the place of the menu's page buttons: while any page is open the
// buttons that open pages (and HOME) step aside, so the page reads on its own with the menu's
// title and its close button around it.

#include <vector>

#include "platform/component.h"

namespace ju {
class Object;
}

namespace ju::scenes {

class MenuPages : public ju::ComponentOf<MenuPages> {
public:
    static constexpr const char* k_className = "MenuPages";

    std::vector<ju::Object*> pages;        ///< the help, audio and leaders pages
    std::vector<ju::Object*> pageButtons;  ///< the menu's buttons a page replaces

    bool isGameComponent() const override { return false; }
    /// called every frame, after the game's own frame work and button presses
    void onLateFrame() override;
};

}  // namespace ju::scenes
