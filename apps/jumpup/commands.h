#pragma once
// The subcommands of jumpup: each lives in its own file and adds itself to the command line
// when main, which lists them all, calls its set-up.

#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include <CLI/CLI.hpp>

#include "platform/content_folder.h"

namespace jumpup {

/// Exit statuses of every subcommand.
inline constexpr int k_exitOk = 0;
/// it could not run, or could not keep what it did (the reason on standard error)
inline constexpr int k_exitFailed = 1;
/// the command line, or the script it names, is wrong (one line on standard error)
inline constexpr int k_exitUsage = 2;

struct Command {
    CLI::App* subcommand;      ///< made by the set-up with app.add_subcommand(...)
    std::function<int()> run;  ///< runs the chosen subcommand; returns the exit status
};

/// Adds a subcommand and its options to the app.
using CommandSetup = Command (*)(CLI::App& app);

Command addContentCommand(CLI::App& app);
Command addPlayCommand(CLI::App& app);
Command addSaveCommand(CLI::App& app);
Command addSimCommand(CLI::App& app);

/// Checks that an option's value is a whole number of 0 or more before it is converted, so "-1"
/// is refused with the option's name instead of wrapping round to a huge unsigned value.
CLI::Validator nonNegativeWhole();

/// Checks that a number lies from `low` to `high`, both taken, and refuses it otherwise (NaN
/// included, which CLI::Range lets through) with `refusal`, which names the option ("--skill
/// must be between 0 and 1"). What is not a number at all is left to the conversion, which says so.
template <class T>
CLI::Validator within(T low, T high, std::string refusal) {
    return CLI::Validator(
        [low, high, refusal](std::string& text) -> std::string {
            T value{};
            if (!CLI::detail::lexical_cast(text, value)) return {};
            return value >= low && value <= high ? std::string() : refusal;
        },
        "");
}

/// the games `--mode` picks: the jumping contest or the endless runner (its help shows them when
/// `shown`)
CLI::Validator gameMode(bool shown);

/// The content the game ships, looked for where ju::findContent says: `--content DIR`, then
/// $JUMPUP_CONTENT, then <prefix>/share/jumpup/content beside the executable (/proc/self/exe on
/// the desktop; the script's path under node), then the source tree the build was configured
/// from (for the page, the folder its files are preloaded into).
ju::ContentFound shippedContent();
/// adds `--content DIR` to the app and every subcommand it has so far; called by main
void addContentOption(CLI::App& app);
/// remembers the program's argv[0] for the above; called by main
void setProgramName(const char* argv0);

}  // namespace jumpup
