#pragma once
// The runner's autoplay bot: plays whole runs headless from the loadout screen as a player with
// a given skill would. It presses what is on screen (a covered button cannot be pressed), looks
// down each lane ahead of the runner with the physics world's own ray queries, and swipes to
// dodge or jump what it sees; after each death it declines the second chance, leaves the
// game-over screen for the loadout and runs again. It reads the runner through the runner's
// typed view: the screen on top, the run, the track and what each run came to.

#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <string>

#include "bots/bot.h"

namespace ju::bots {

struct RunnerAutoplaySettings {
    /// runs to play one after another
    int runs = 1;
    /// 0 (a beginner) to 1 (sees far, reacts at once, misses nothing)
    float skill = 0.7f;
    /// pause between seeing a button and pressing it (s)
    double reaction = 0.5;
    /// longest a wait for a screen or a button may take (s of game time)
    double stepLimit = 20.0;
    /// after this long in one run the bot lets go of the runner, so every run ends (s of game time)
    double runLimit = 300.0;
    /// the session also ends on a game-over screen shown this far into it (s of game time,
    /// screens included), so no run starts after that; 0 for no such end
    double sessionLimit = 0.0;
    /// called after each run's line with the runs played so far (soak runs measure the engine
    /// there); may be empty
    std::function<void(int runs, Engine& engine)> afterRun;
};

struct RunnerAutoplayTotals {
    int runs = 0;
    double distance = 0.0;  ///< all runs together (units)
    double bestDistance = 0.0;
    long long score = 0;
    long long coins = 0;
    /// what each run ran into last, by obstacle kind
    std::map<std::string, int> causes;
};

struct RunnerAutoplayResult : SessionResult {
    RunnerAutoplayTotals totals;
};

/// Plays a session from the game's first scene (the runner's "main" scene, or its start scene):
/// one line per run ("distance", "score", "coins", the cause of death) and a closing summary go
/// to `out`; the same game and settings write the same text.
RunnerAutoplayResult playRunnerAutoplay(const HeadlessSession& game, const RunnerAutoplaySettings& settings,
                                        std::ostream& out);

/// the closing summary line
std::string runnerSummaryLine(const RunnerAutoplayTotals& totals);

}  // namespace ju::bots
