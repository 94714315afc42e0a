// `jumpup play` (and `jumpup` alone): the game in a window.
// Exit status: 0 when the window was closed, 2 when there is no display (or an option or the
// script is wrong), 1 when the window or the game could not be set up.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "commands.h"
#include "platform/data_folder.h"
#include "platform/locale_env.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "scenes/game_scenes.h"

#ifdef JUMPUP_HAS_WINDOW
#include "render/play.h"
#endif

namespace {

namespace fs = std::filesystem;

struct PlayArgs {
    int width = static_cast<int>(ju::k_canvasWidth);
    int height = static_cast<int>(ju::k_designHeight);
    bool fullscreen = false;
    bool mute = false;
    uint64_t seed = 0;
    CLI::Option* seedOption = nullptr;
    std::string mode = "contest";  ///< "contest" or "runner": the two games never lead to each other
    std::string locale;            ///< empty: the device locale from the environment
    std::string dataDir;
    std::string record;
    std::string script;
    std::string screenshot;
    double at = 0.0;
    CLI::Option* atOption = nullptr;
    bool frameTimes = false;
};

int runPlay(const PlayArgs& a) {
#ifdef JUMPUP_HAS_WINDOW
    if (!a.screenshot.empty() && a.script.empty() && (a.atOption == nullptr || a.atOption->count() == 0)) {
        std::fprintf(stderr, "jumpup play: --screenshot needs --at T (and usually --script FILE)\n");
        return 2;
    }
    if (a.atOption && a.atOption->count() > 0 && !(a.at >= 0.0 && a.at <= ju::GameTime::k_latestTime)) {
        std::fprintf(stderr, "jumpup play: --at must be a game time from 0 to 1e14 seconds\n");
        return 2;
    }
    ju::PlayOptions o;
    o.width = a.width;
    o.height = a.height;
    o.fullscreen = a.fullscreen;
    o.mute = a.mute;
    if (a.seedOption && a.seedOption->count() > 0) o.seed = a.seed;
    // A live session speaks the device's language; a scripted one stays en_US unless told, as
    // `jumpup sim` does, so its pictures match the headless replay.
    o.locale =
        a.script.empty() ? ju::deviceLocale(a.locale) : (a.locale.empty() ? "en_US" : ju::deviceLocale(a.locale));
    if (!a.locale.empty() && ju::localeFromPosixValue(a.locale).empty())
        std::fprintf(stderr, "jumpup play: warning: the locale '%s' is not one the game knows; using %s\n",
                     a.locale.c_str(), o.locale.c_str());
    if (!a.dataDir.empty()) o.dataDir = fs::path(a.dataDir);
    o.recordFile = a.record;
    o.scriptFile = a.script;
    o.screenshotFile = a.screenshot;
    o.screenshotAt = a.at;
    o.frameTimes = a.frameTimes;
    // Without its content the contest still plays; the runner's loadout says it cannot start.
    const ju::ContentFound content = jumpup::shippedContent();
    if (!content.found()) std::fprintf(stderr, "jumpup play: %s\n", content.error.c_str());
    o.streamingAssets = content.streamingAssets();
    return ju::playGame(o, a.mode == "runner" ? ju::scenes::runnerGame() : ju::scenes::contestGame());
#else
    (void)a;
    std::fprintf(stderr, "jumpup play: this build has no window; `jumpup sim --autoplay` plays the game headless\n");
    return 2;
#endif
}

jumpup::RegisterCommand s_play("play", [](CLI::App& app) {
    auto a = std::make_shared<PlayArgs>();
    CLI::App* sub = app.add_subcommand("play", "Play the game in a window (what jumpup does without a subcommand)");
    sub->add_option("--mode", a->mode, "which game: the jumping contest (default) or the endless runner")
        ->check(CLI::IsMember({"contest", "runner"}));
    sub->add_option("--width", a->width, "window width in pixels (default " + std::to_string(a->width) + ")");
    sub->add_option("--height", a->height, "window height in pixels (default " + std::to_string(a->height) + ")");
    sub->add_flag("--fullscreen", a->fullscreen, "fill the screen");
    sub->add_flag("--mute", a->mute, "no sound");
    a->seedOption = sub->add_option("--seed", a->seed, "random seed (default: a fresh one; a recording keeps it)")
                        ->check(jumpup::nonNegativeWhole());
    sub->add_option("--locale", a->locale,
                    "device locale (default: from LC_ALL, LC_NUMERIC or LANG; en_US for --script)");
    sub->add_option("--data-dir", a->dataDir, "data folder (default $XDG_DATA_HOME/jumpup or ~/.local/share/jumpup)");
    sub->add_option("--record", a->record, "write the session's inputs as a scenario script for jumpup sim");
    sub->add_option("--script", a->script, "play a scenario script's inputs in the window");
    sub->add_option("--screenshot", a->screenshot, "write the frame at game time --at as PNG, then exit");
    a->atOption = sub->add_option("--at", a->at, "game time (s) of the --screenshot frame");
    sub->add_flag("--frame-times", a->frameTimes,
                  "draw every frame of --script as fast as it goes and print the frame times at its end");
    return jumpup::Command{sub, [a] { return runPlay(*a); }};
});

}  // namespace
