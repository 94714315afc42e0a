#pragma once
// The reload scene's component: every further match enters the contest scene afresh. The level
// was already set by the result page, so nothing is written here.

#include "platform/component.h"

namespace ju::flow {

class GameReloader : public ju::ComponentOf<GameReloader> {
public:
    static constexpr const char* k_className = "GameReloader";

    /// called by the engine on the reload scene's first frame
    void onStart() override;
    /// loads "TopDownScene" in the background
    void GameReloadeFunc();
};

}  // namespace ju::flow
