// `jumpup sim SCRIPT`: plays a scenario script headless and writes its trace.
// Exit status: k_exitOk when the script ran to its end, k_exitUsage for a script (or option)
// error, with SCRIPT:LINE: message on standard error and nothing run, k_exitFailed for an
// internal failure.
//
// `jumpup sim --autoplay N [--seed N] [--skill S]`: the autoplay bot plays N matches from the
// app's first scene and prints one line per try and per match, then a summary. With
// `--mode runner` it plays N runs from the runner's loadout instead, one line per run. Exit status:
// k_exitOk when every match was played and kept, k_exitFailed when the bot had to stop or a save,
// the preferences or analytics could not be written (the reason on standard error), k_exitUsage
// for an option error.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <memory>
#include <string>

#include "bots/contest_bot.h"
#include "bots/runner_bot.h"
#include "commands.h"
#include "platform/clock.h"
#include "platform/data_folder.h"
#include "platform/locale_env.h"
#include "platform/log.h"
#include "platform/scenario.h"
#include "platform/scenario_script.h"
#include "platform/time.h"
#include "scenes/game_scenes.h"

namespace {

namespace fs = std::filesystem;

struct SimOptions {
    std::string script;
    /// the run's seed, frame rate, locale, date and data folder, straight from the command line;
    /// the locale is settled and the data folder made (or a temporary one chosen) before the run
    ju::ScenarioOptions run;
    std::string trace = "-";
    int autoplay = 0;
    float skill = 0.7f;
    CLI::Option* autoplayOption = nullptr;
    CLI::Option* skillOption = nullptr;
    std::string mode = "contest";
    CLI::Option* modeOption = nullptr;
};

/// a locale's name as the environment writes it (en_US, de_DE.UTF-8, sr_RS@latin)
CLI::Validator localeName() {
    return CLI::Validator(
        [](std::string& name) -> std::string {
            bool valid = !name.empty() && name.size() <= 64;
            for (char c : name)
                valid = valid &&
                        (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '@' || c == '.');
            return valid ? std::string() : "--locale '" + name + "' is not a locale name such as en_US";
        },
        "");
}

/// a real date written YYYY-MM-DD
CLI::Validator dateText() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            return ju::PlatformClock::parseDate(text) ? std::string()
                                                      : "--date '" + text + "' is not a real date written YYYY-MM-DD";
        },
        "");
}

int usageError(const std::string& message) {
    std::cerr << "jumpup sim: " << message << "\n";
    return jumpup::k_exitUsage;
}

/// The run's data folder: --data-dir, else a fresh temporary one that `temporary` removes
/// afterwards (without --data-dir a run is hermetic). Empty, with one line on standard error,
/// when none can be made or it cannot be written (a read-only folder, a full disk).
fs::path dataFolderFor(const SimOptions& o, std::unique_ptr<ju::ScratchFolder>& temporary) {
    fs::path folder = o.run.dataFolder;
    if (folder.empty()) {
        temporary = std::make_unique<ju::ScratchFolder>("jumpup-sim");
        folder = temporary->path();
        if (folder.empty()) {
            std::cerr << "jumpup sim: cannot make a temporary data folder\n";
            return {};
        }
    }
    std::string problem;
    if (!ju::ensureFolder(folder, &problem) || !ju::folderIsWritable(folder, &problem)) {
        std::cerr << "jumpup sim: " << problem << "\n";
        return {};
    }
    return folder;
}

/// The shipped content's streaming assets; empty, with the one line naming every place looked
/// at on standard error, when there is none (the game is not whole: the run stops with status 1).
fs::path streamingAssetsOrSay() {
    const ju::ContentFound content = jumpup::shippedContent();
    if (!content.found()) std::cerr << "jumpup sim: " << content.error << "\n";
    return content.streamingAssets();
}

/// The locale to run with: a name ICU knows, else en_US with one warning line saying so.
std::string knownLocale(const std::string& name) {
    const std::string locale = ju::localeFromPosixValue(name);
    if (!locale.empty()) return locale;
    std::cerr << "jumpup sim: warning: the locale '" << name << "' is not one the game knows; using "
              << ju::k_fallbackLocale << "\n";
    return ju::k_fallbackLocale;
}

/// A bot's exit status once it played everything: k_exitFailed, with one line, when it did not keep it all.
int unsavedStatus(const fs::path& folder, const std::string& unsaved) {
    if (unsaved.empty()) return jumpup::k_exitOk;
    std::cerr << "jumpup sim: the data folder '" << folder.string() << "' could not be written: " << unsaved
              << " not saved\n";
    return jumpup::k_exitFailed;
}

int runAutoplay(SimOptions o) {
    if (!o.script.empty()) return usageError("--autoplay plays from the app's first scene and takes no SCRIPT");

    o.run.streamingAssets = streamingAssetsOrSay();
    if (o.run.streamingAssets.empty()) return jumpup::k_exitFailed;
    std::unique_ptr<ju::ScratchFolder> temporary;
    o.run.dataFolder = dataFolderFor(o, temporary);
    if (o.run.dataFolder.empty()) return jumpup::k_exitFailed;
    o.run.locale = knownLocale(o.run.locale);
    const fs::path& folder = o.run.dataFolder;
    if (o.mode == "runner") {
        const ju::HeadlessSession game = ju::sessionOf(o.run, ju::scenes::runnerLoadoutGame());
        ju::bots::RunnerAutoplaySettings settings;
        settings.runs = o.autoplay;
        settings.skill = o.skill;
        const ju::bots::RunnerAutoplayResult result = ju::bots::playRunnerAutoplay(game, settings, std::cout);
        std::cout.flush();
        if (result.completed) return unsavedStatus(folder, result.unsaved);
        std::cerr << "jumpup sim: autoplay stopped: " << result.error << "\n";
        return jumpup::k_exitFailed;
    }
    const ju::HeadlessSession game = ju::sessionOf(o.run, ju::scenes::contestGame());
    ju::bots::AutoplaySettings settings;
    settings.matches = o.autoplay;
    settings.skill = o.skill;
    const ju::bots::AutoplayResult result = ju::bots::playAutoplay(game, settings, std::cout);
    std::cout.flush();
    if (result.completed) return unsavedStatus(folder, result.unsaved);
    std::cerr << "jumpup sim: autoplay stopped: " << result.error << "\n";
    return jumpup::k_exitFailed;
}

int runSim(SimOptions o) {
    if (o.autoplayOption && o.autoplayOption->count() > 0) return runAutoplay(o);
    if (o.skillOption && o.skillOption->count() > 0) return usageError("--skill is for --autoplay");
    if (o.modeOption && o.modeOption->count() > 0) return usageError("--mode is for --autoplay");
    if (o.script.empty()) return usageError("a SCRIPT to run is required");
    const ju::ScenarioParse parsed = ju::readScenarioFile(o.script);
    // The script's own words come back in the messages: printed with their control bytes escaped.
    auto reportErrors = [&](const std::vector<ju::ScenarioError>& errors, size_t unlisted) {
        for (const auto& e : errors) {
            if (e.line > 0)
                std::cerr << ju::printable(o.script) << ":" << e.line << ": " << ju::printable(e.message) << "\n";
            else
                std::cerr << "jumpup sim: " << ju::printable(e.message) << "\n";
        }
        if (unlisted > 0)
            std::cerr << ju::printable(o.script) << ": " << unlisted << " more error" << (unlisted == 1 ? "" : "s")
                      << " not listed\n";
        return jumpup::k_exitUsage;
    };
    if (!parsed.ok()) return reportErrors(parsed.errors, parsed.unlistedErrors);

    o.run.locale = knownLocale(o.run.locale);
    o.run.streamingAssets = streamingAssetsOrSay();
    if (o.run.streamingAssets.empty()) return jumpup::k_exitFailed;

    std::unique_ptr<ju::ScratchFolder> temporary;
    o.run.dataFolder = dataFolderFor(o, temporary);
    if (o.run.dataFolder.empty()) return jumpup::k_exitFailed;

    std::ofstream file;
    const bool toStdout = o.trace.empty() || o.trace == "-";
    if (!toStdout) {
        file.open(o.trace, std::ios::binary | std::ios::trunc);
        if (!file) {
            std::cerr << "jumpup sim: cannot write the trace to '" << o.trace << "'\n";
            return jumpup::k_exitFailed;
        }
    }
    std::ostream& trace = toStdout ? std::cout : file;

    const ju::GameEntry game = ju::scenes::contestGame();
    const ju::ScenarioOutcome outcome = ju::runScenario(parsed.script, o.run, game, trace);
    switch (outcome.status) {
        case ju::ScenarioOutcome::Status::Completed: return jumpup::k_exitOk;
        case ju::ScenarioOutcome::Status::ScriptError: return reportErrors(outcome.errors, 0);
        case ju::ScenarioOutcome::Status::Failure: break;
    }
    std::cerr << "jumpup sim: " << outcome.failure << "\n";
    return jumpup::k_exitFailed;
}

}  // namespace

jumpup::Command jumpup::addSimCommand(CLI::App& app) {
    auto options = std::make_shared<SimOptions>();
    CLI::App* sub = app.add_subcommand("sim", "Play a scenario script headless and write its trace (JSON Lines)");
    sub->add_option("SCRIPT", options->script, "the scenario script to play");
    ju::ScenarioOptions& run = options->run;
    sub->add_option_function<uint64_t>(
           "--seed", [&run](uint64_t seed) { run.seed = seed; }, "random seed (wins over the script's; default 0)")
        ->check(nonNegativeWhole());
    sub->add_option("--data-dir", run.dataFolder, "data folder to use and keep (default: a fresh temporary one)");
    sub->add_option("--fps", run.framesPerSecond,
                    "frames per second of the headless loop (default " + std::to_string(run.framesPerSecond) + ")")
        ->check(within(1, ju::GameTime::k_maxFramesPerSecond,
                       "--fps must be between 1 and " + std::to_string(ju::GameTime::k_maxFramesPerSecond)));
    sub->add_option("--locale", run.locale, "device locale (default en_US)")->check(localeName());
    // the check takes only a real date
    sub->add_option_function<std::string>(
           "--date", [&run](const std::string& text) { run.date = *ju::PlatformClock::parseDate(text); },
           "the platform clock's date, YYYY-MM-DD, at noon (default 2026-01-01)")
        ->check(dateText());
    sub->add_option("--trace", options->trace, "where the trace goes; - for standard output (default)");
    options->autoplayOption =
        sub->add_option("--autoplay", options->autoplay, "let the autoplay bot play N matches instead of a script")
            ->check(within(1, std::numeric_limits<int>::max(), "--autoplay needs a number of matches of at least 1"));
    options->skillOption = sub->add_option("--skill", options->skill, "the bot's skill, 0 to 1 (default 0.7)")
                               ->check(within(0.0f, 1.0f, "--skill must be between 0 and 1"));
    options->modeOption = sub->add_option("--mode", options->mode,
                                          "what the bot plays: contest (matches from the app's first scene) or runner "
                                          "(runs from the runner's loadout); default contest")
                              ->check(gameMode(false));
    return Command{sub, [options] { return runSim(*options); }};
}
