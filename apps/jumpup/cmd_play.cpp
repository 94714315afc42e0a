// `jumpup play` (and `jumpup` alone): the game in a window.
// Exit status: the window's own (render/play.h): k_playOk (0) when the window was closed,
// k_playNoDisplay (2) when there is no display, k_playUsageError (2) when the script or the
// options together are wrong, k_playFailed (1) when the window or the game could not be set
// up; k_exitUsage (2) for a value refused on the command line.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "commands.h"
#include "platform/data_folder.h"
#include "platform/locale_env.h"
#include "platform/time.h"
#include "scenes/game_scenes.h"

// The window's options; a build without the window reads them alike and refuses to play.
#include "render/play.h"

namespace {

namespace fs = std::filesystem;

/// What `jumpup play` is told: the window's options taken as they are, and the few the command
/// line resolves before the window opens.
struct PlayCommand {
    ju::PlayOptions window;
    std::string mode = "contest";  ///< "contest" or "runner": the two games never lead to each other
    uint64_t seed = 0;
    CLI::Option* seedOption = nullptr;
    std::string locale;  ///< empty: the device locale from the environment
    std::string dataDir;
    CLI::Option* atOption = nullptr;
};

int runPlay(PlayCommand& a) {
#ifdef JUMPUP_HAS_WINDOW
    ju::PlayOptions& o = a.window;
    if (!o.screenshotFile.empty() && o.scriptFile.empty() && a.atOption->count() == 0) {
        std::fprintf(stderr, "jumpup play: --screenshot needs --at T (and usually --script FILE)\n");
        return jumpup::k_exitUsage;
    }
    if (a.seedOption->count() > 0) o.seed = a.seed;
    // A live session speaks the device's language; a scripted one stays en_US unless told, as
    // `jumpup sim` does, so its pictures match the headless replay.
    o.locale =
        o.scriptFile.empty() ? ju::deviceLocale(a.locale) : (a.locale.empty() ? "en_US" : ju::deviceLocale(a.locale));
    if (!a.locale.empty() && ju::localeFromPosixValue(a.locale).empty())
        std::fprintf(stderr, "jumpup play: warning: the locale '%s' is not one the game knows; using %s\n",
                     a.locale.c_str(), o.locale.c_str());
    if (!a.dataDir.empty()) o.dataDir = fs::path(a.dataDir);
    // Without its content the contest still plays; the runner's loadout says it cannot start.
    const ju::ContentFound content = jumpup::shippedContent();
    if (!content.found()) std::fprintf(stderr, "jumpup play: %s\n", content.error.c_str());
    o.streamingAssets = content.streamingAssets();
    return ju::playGame(o, a.mode == "runner" ? ju::scenes::runnerGame() : ju::scenes::contestGame());
#else
    (void)a;
    std::fprintf(stderr, "jumpup play: this build has no window; `jumpup sim --autoplay` plays the game headless\n");
    return jumpup::k_exitUsage;
#endif
}

}  // namespace

jumpup::Command jumpup::addPlayCommand(CLI::App& app) {
    auto a = std::make_shared<PlayCommand>();
    ju::PlayOptions& o = a->window;
    constexpr int k_minSide = ju::PlayOptions::k_minSide, k_maxSide = ju::PlayOptions::k_maxSide;
    CLI::App* sub = app.add_subcommand("play", "Play the game in a window (what jumpup does without a subcommand)");
    sub->add_option("--mode", a->mode, "which game: the jumping contest (default) or the endless runner")
        ->check(gameMode(true));
    const std::string sides = " must be between " + std::to_string(k_minSide) + " and " + std::to_string(k_maxSide);
    sub->add_option("--width", o.width, "window width in pixels (default " + std::to_string(o.width) + ")")
        ->check(within(k_minSide, k_maxSide, "--width" + sides));
    sub->add_option("--height", o.height, "window height in pixels (default " + std::to_string(o.height) + ")")
        ->check(within(k_minSide, k_maxSide, "--height" + sides));
    sub->add_flag("--fullscreen", o.fullscreen, "fill the screen");
    sub->add_flag("--mute", o.mute, "no sound");
    a->seedOption = sub->add_option("--seed", a->seed, "random seed (default: a fresh one; a recording keeps it)")
                        ->check(nonNegativeWhole());
    sub->add_option("--locale", a->locale,
                    "device locale (default: from LC_ALL, LC_NUMERIC or LANG; en_US for --script)");
    sub->add_option("--data-dir", a->dataDir, "data folder (default $XDG_DATA_HOME/jumpup or ~/.local/share/jumpup)");
    sub->add_option("--record", o.recordFile, "write the session's inputs as a scenario script for jumpup sim")
        ->type_name("TEXT");
    sub->add_option("--script", o.scriptFile, "play a scenario script's inputs in the window")->type_name("TEXT");
    sub->add_option("--screenshot", o.screenshotFile, "write the frame at game time --at as PNG, then exit")
        ->type_name("TEXT");
    a->atOption =
        sub->add_option("--at", o.screenshotAt, "game time (s) of the --screenshot frame")
            ->check(within(0.0, ju::GameTime::k_latestTime, "--at must be a game time from 0 to 1e14 seconds"));
    sub->add_flag("--frame-times", o.frameTimes,
                  "draw every frame of --script as fast as it goes and print the frame times at its end");
    return Command{sub, [a] { return runPlay(*a); }};
}
