#pragma once
// The loader scene's component: every play from the main menu begins at level 1.

#include "platform/component.h"

namespace ju::flow {

class GameStarter : public ju::ComponentOf<GameStarter> {
public:
    static constexpr const char* k_className = "GameStarter";

    /// called by the engine on the loader scene's first frame: clears the level, the fail
    /// sound's flag and the jump flag, then leaves for the contest
    void onStart() override;
    /// writes level 1 and loads "TopDownScene" in the background
    void GameReloadeFunc();
};

}  // namespace ju::flow
