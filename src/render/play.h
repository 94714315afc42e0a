#pragma once
// The game in a window: `jumpup play` hands its options here. Everything about SDL, OpenGL,
// SDL_ttf, SDL_mixer and the inspector stays behind this header.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/game_entry.h"
#include "platform/ui.h"

namespace ju {

class Engine;

/// What a session did, for tests and benchmarks.
struct PlayStats {
    int64_t frames = 0;       ///< engine frames run
    int64_t drawnFrames = 0;  ///< of those, the ones drawn and presented (the rest showed nothing new)
    /// the frames (engine frame counts) drawn because what they show changed, not because a draw
    /// was asked for (a window uncovered, a screenshot, the inspector)
    std::vector<int64_t> changedFrames;
};

struct PlayOptions {
    /// the smallest and largest window side (pixels) the command line takes
    static constexpr int k_minSide = 64;
    static constexpr int k_maxSide = 16384;
    /// window size (pixels, k_minSide to k_maxSide); the UI canvas scales into it keeping its aspect
    int width = static_cast<int>(k_canvasWidth);
    int height = static_cast<int>(k_designHeight);
    bool fullscreen = false;
    bool mute = false;
    std::optional<uint64_t> seed;  ///< a fresh one when not given (the recording keeps it)
    std::string locale = "en_US";
    std::optional<std::filesystem::path> dataDir;
    std::filesystem::path streamingAssets;
    /// write the session's inputs as a scenario script here
    std::filesystem::path recordFile;
    /// play this scenario script's inputs instead of (besides) the player's
    std::filesystem::path scriptFile;
    /// write the frame at game time `screenshotAt` (s) as PNG here, then quit
    std::filesystem::path screenshotFile;
    double screenshotAt = 0.0;
    /// draw every frame of the script, each finished on the GPU before the next, and print the
    /// frames' times when the script ends (benchmarks: the same figures on the desktop and in a browser)
    bool frameTimes = false;
    /// quit after this many frames (0: run until the window closes); for tests and benchmarks
    int64_t maxFrames = 0;
    /// counted into when given
    PlayStats* stats = nullptr;
};

/// Exit statuses of playGame.
inline constexpr int k_playOk = 0;
/// the window or the game could not be set up
inline constexpr int k_playFailed = 1;
/// no display to open a window on
inline constexpr int k_playNoDisplay = 2;
/// the script cannot be read or has a bad line, or the options do not go together (a
/// screenshot past the script's end, frame times without a script)
inline constexpr int k_playUsageError = 2;

/// Opens the window and plays until it closes (or the screenshot is written). Prints what went
/// wrong on standard error and returns a status above.
int playGame(const PlayOptions& options, const GameEntry& game);

}  // namespace ju
