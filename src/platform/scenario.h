#pragma once
// `jumpup sim`'s run of a script: the scenario player (scenario_player.h) plays it in the
// headless loop, and the trace is written as it goes.
//
// Start-up, in this order: the trace starts listening; the data folder is opened (the store is
// loaded from it); the clock, the locale and the seed are fixed; the game's scenes are
// registered; the script's store directives are written; the first scene (the script's `scene`,
// else the app's first) loads before the first frame. The run ends after the
// frame of an `end`, or one second of game time after the last command's frame, or after a frame
// in which the game asked to quit; a final dump closes the trace.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/game_entry.h"
#include "platform/headless_session.h"
#include "platform/scenario_script.h"
#include "platform/time.h"

namespace ju {

class Engine;

struct ScenarioOptions {
    /// wins over the script's seed; the script's, else 0, when not given
    std::optional<uint64_t> seed;
    int framesPerSecond = GameTime::k_framesPerSecond;
    std::string locale = "en_US";
    DateTime date;  ///< 2026-01-01 at noon unless given
    /// the data folder; made when missing
    std::filesystem::path dataFolder;
    std::filesystem::path streamingAssets;
};

struct ScenarioOutcome {
    enum class Status {
        Completed,    ///< the script ran to its end
        ScriptError,  ///< the script cannot run (errors has each problem); nothing ran
        Failure,      ///< the run could not be made (failure says why)
    };
    Status status = Status::Completed;
    std::vector<ScenarioError> errors;
    std::string failure;
};

/// The session the options describe for a game played without a script (the bots'): their
/// seed, else 0, and the rest as they are; the date is a script's alone.
HeadlessSession sessionOf(const ScenarioOptions& options, const GameEntry& game);

/// Runs the script and writes its trace to `trace`.
ScenarioOutcome runScenario(const ScenarioScript& script, const ScenarioOptions& options, const GameEntry& game,
                            std::ostream& trace);

}  // namespace ju
