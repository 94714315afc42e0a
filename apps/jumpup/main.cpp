// The jumpup executable: parses the command line and hands over to the layers.
// Exit status of a usage error (an unknown option, a value that does not convert or is out of
// range, a missing argument), in every subcommand: k_exitUsage (2), with one line on standard
// error that names the command and the option. Every value an option takes is checked by the
// option itself as the line is parsed; a subcommand only checks what options say together.

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "commands.h"

namespace jumpup {
namespace {
std::filesystem::path& programName() {
    static std::filesystem::path name;
    return name;
}
std::optional<std::string>& chosenContent() {
    static std::optional<std::string> folder;
    return folder;
}
}  // namespace

void setProgramName(const char* argv0) { programName() = argv0 ? argv0 : ""; }

ju::ContentFound shippedContent() {
    ju::ContentSearch search;
    if (chosenContent() && !chosenContent()->empty()) search.chosen = *chosenContent();
    if (const char* env = std::getenv("JUMPUP_CONTENT")) search.environment = env;
#ifdef __EMSCRIPTEN__
    // node runs jumpup.js by its path; a page's program is "./this.program" at the root
    search.executable = programName().empty() ? "/jumpup" : programName();
#else
    std::error_code ec;
    search.executable = std::filesystem::read_symlink("/proc/self/exe", ec);
#endif
    search.installedFromExecutable = JUMPUP_INSTALLED_CONTENT;
    search.buildTree = JUMPUP_BUILD_TREE_CONTENT;
    return ju::findContent(search);
}

void addContentOption(CLI::App& app) {
    app.add_option_function<std::string>(
           "--content", [](const std::string& folder) { chosenContent() = folder; },
           "the game's content folder (default: $JUMPUP_CONTENT, else the installed one, else the source tree's)")
        ->type_name("DIR");
    for (CLI::App* sub : app.get_subcommands({})) addContentOption(*sub);
}

CLI::Validator gameMode(bool shown) {
    CLI::Validator modes = CLI::IsMember({"contest", "runner"});
    if (!shown) modes.description("");
    return modes;
}

CLI::Validator nonNegativeWhole() {
    return CLI::Validator(
        [](std::string& value) -> std::string {
            uint64_t parsed = 0;
            const char* end = value.data() + value.size();
            const auto [ptr, ec] = std::from_chars(value.data(), end, parsed);
            if (value.empty() || value.front() == '-' || ec == std::errc::invalid_argument || ptr != end)
                return "'" + value + "' is not a whole number of 0 or more";
            if (ec == std::errc::result_out_of_range) return "'" + value + "' is larger than 18446744073709551615";
            return {};
        },
        "");
}
}  // namespace jumpup

namespace {

/// Every subcommand, in the order --help lists them.
constexpr jumpup::CommandSetup k_commands[] = {
    jumpup::addContentCommand,
    jumpup::addPlayCommand,
    jumpup::addSaveCommand,
    jumpup::addSimCommand,
};

/// "jumpup sim", "jumpup save load": the command line as far as it was understood
std::string commandName(const CLI::App& app) {
    std::string name = "jumpup";
    const CLI::App* at = &app;
    for (;;) {
        const auto used = at->get_subcommands();
        if (used.empty()) return name;
        at = used.front();
        name += " " + at->get_name();
    }
}

/// Without a subcommand jumpup plays, so the window's options may come alone: "jumpup
/// --fullscreen" is read as "jumpup play --fullscreen". Help and the version asked for first
/// stay the program's own.
std::vector<char*> playWhenNoSubcommand(int argc, char** argv, const CLI::App& app) {
    std::vector<char*> args(argv, argv + argc);
    if (argc < 2) return args;
    const std::string_view first = argv[1];
    if (first == "-h" || first == "--help" || first == "--version") return args;
    for (int i = 1; i < argc; ++i)
        for (const CLI::App* sub : app.get_subcommands({}))
            if (sub->get_name() == argv[i]) return args;
    static char play[] = "play";
    args.insert(args.begin() + 1, play);
    return args;
}

/// A value an option refused with the game's own words, which name the option ("--skill must be
/// between 0 and 1"): CLI11 puts the option's name before them, and it is said once. Empty for
/// every other error, which is CLI11's own.
std::string ownRefusal(const CLI::ParseError& e) {
    const std::string what = e.what();
    const size_t colon = what.find(": ");
    if (colon == std::string::npos || colon == 0) return {};
    const std::string reason = what.substr(colon + 2);
    return reason.rfind(what.substr(0, colon) + " ", 0) == 0 ? reason : std::string();
}

/// CLI11's own message lists the words it did not expect backwards ("x --bogus"): every command
/// keeps them instead, and this names them in the order they were typed.
void keepUnexpectedWords(CLI::App& app) {
    app.allow_extras();
    for (CLI::App* sub : app.get_subcommands({})) keepUnexpectedWords(*sub);
}

/// the words of the command line that no command took, or empty; in `command` the command's name
std::vector<std::string> unexpectedWords(const CLI::App& app, std::string& command) {
    command = "jumpup";
    const CLI::App* at = &app;
    for (;;) {
        std::vector<std::string> words = at->remaining();
        const auto used = at->get_subcommands();
        if (!words.empty() || used.empty()) return words;
        at = used.front();
        command += " " + at->get_name();
    }
}

}  // namespace

int main(int argc, char** argv) {
    jumpup::setProgramName(argc > 0 ? argv[0] : nullptr);
    CLI::App app{"JumpUp: a jumping contest against an AI rival, and an endless runner"};
    app.set_version_flag("--version", std::string("jumpup ") + JUMPUP_VERSION);
    app.require_subcommand(0, 1);
    std::vector<jumpup::Command> commands;
    for (const jumpup::CommandSetup setup : k_commands) commands.push_back(setup(app));
    jumpup::addContentOption(app);
    keepUnexpectedWords(app);
    std::vector<char*> args = playWhenNoSubcommand(argc, argv, app);
    try {
        app.parse(static_cast<int>(args.size()), args.data());
    } catch (const CLI::Success& e) {
        return app.exit(e);  // --help, --version
    } catch (const CLI::ParseError& e) {
        if (const std::string refusal = ownRefusal(e); !refusal.empty())
            std::fprintf(stderr, "%s: %s\n", commandName(app).c_str(), refusal.c_str());
        else
            std::fprintf(stderr, "%s: %s (see %s --help)\n", commandName(app).c_str(), e.what(),
                         commandName(app).c_str());
        return jumpup::k_exitUsage;
    }
    std::string command;
    if (const std::vector<std::string> words = unexpectedWords(app, command); !words.empty()) {
        std::string list;
        for (const std::string& word : words) list += " " + word;
        std::fprintf(stderr, "%s: The following %s:%s (see %s --help)\n", command.c_str(),
                     words.size() == 1 ? "argument was not expected" : "arguments were not expected", list.c_str(),
                     command.c_str());
        return jumpup::k_exitUsage;
    }
    for (auto& command : commands)
        if (command.subcommand->parsed()) return command.run();
    // No subcommand: play the game.
    for (auto& command : commands)
        if (command.subcommand->get_name() == "play") return command.run();
    std::printf("jumpup %s\n\n%s", JUMPUP_VERSION, app.help().c_str());
    return jumpup::k_exitOk;
}
