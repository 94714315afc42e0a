#pragma once
// The names of the runner mode's screen states: each state answers GetName() with its own, and
// every switch, push and lookup of a state uses these rather than spelling the name again.

#include <string_view>

namespace ju::runner::states {

/// the loadout screen, the mode's first state
inline constexpr std::string_view k_loadout = "Loadout";
/// the run itself
inline constexpr std::string_view k_game = "Game";
/// the screen after a run
inline constexpr std::string_view k_gameOver = "GameOver";

}  // namespace ju::runner::states
