#pragma once
// Each subcommand of jumpup lives in its own file and adds itself to the command line here.

#include <filesystem>
#include <functional>
#include <vector>

#include <CLI/CLI.hpp>

#include "platform/content_folder.h"

namespace jumpup {

struct Command {
    CLI::App* subcommand;      ///< made by the set-up with app.add_subcommand(...)
    std::function<int()> run;  ///< runs the chosen subcommand; returns the exit status
};

/// Adds a subcommand and its options to the app.
using CommandSetup = std::function<Command(CLI::App& app)>;

/// Checks that an option's value is a whole number of 0 or more before it is converted, so "-1"
/// is refused with the option's name instead of wrapping round to a huge unsigned value.
CLI::Validator nonNegativeWhole();

/// The content the game ships, looked for where ju::findContent says: `--content DIR`, then
/// $JUMPUP_CONTENT, then <prefix>/share/jumpup/content beside the executable (/proc/self/exe on
/// the desktop; the script's path under node), then the source tree the build was configured
/// from (for the page, the folder its files are preloaded into).
ju::ContentFound shippedContent();
/// adds `--content DIR` to the app and every subcommand it has so far; called by main
void addContentOption(CLI::App& app);
/// remembers the program's argv[0] for the above; called by main
void setProgramName(const char* argv0);

/// A subcommand's set-up under the subcommand's name.
struct NamedSetup {
    const char* name;
    CommandSetup setup;
};

/// Every subcommand's set-up, in the order the static initialisers ran, which the language
/// leaves open: main sorts them by name, the order --help shows.
std::vector<NamedSetup>& commandSetups();

/// Adds a subcommand from a static initialiser in its own file:
///   static jumpup::RegisterCommand s_sim("sim", [](CLI::App& app) { ... return Command{sub, run}; });
struct RegisterCommand {
    RegisterCommand(const char* name, CommandSetup setup) { commandSetups().push_back({name, std::move(setup)}); }
};

}  // namespace jumpup
