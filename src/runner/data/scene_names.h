#pragma once
// The name of the runner mode's own scene, where its loadout, runs and game over live: the start
// button loads it, the scenes register it under it, and the runner's bot starts there.

namespace ju::runner {

/// the runner's main scene
inline constexpr const char* k_mainSceneName = "main";

}  // namespace ju::runner
