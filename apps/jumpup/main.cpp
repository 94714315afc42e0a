// The jumpup executable: parses the command line and hands over to the layers.

#include <cstdio>
#include <string>

#include "commands.h"

namespace jumpup {
std::vector<CommandSetup>& commandSetups() {
    static std::vector<CommandSetup> setups;
    return setups;
}
}  // namespace jumpup

int main(int argc, char** argv) {
    CLI::App app{"JumpUp: a jumping contest against an AI rival, and an endless runner"};
    app.set_version_flag("--version", std::string("jumpup ") + JUMPUP_VERSION);
    app.require_subcommand(0, 1);
    std::vector<jumpup::Command> commands;
    for (auto& setup : jumpup::commandSetups()) commands.push_back(setup(app));
    CLI11_PARSE(app, argc, argv);
    for (auto& command : commands)
        if (command.subcommand->parsed()) return command.run();
    // No subcommand: play the game.
    for (auto& command : commands)
        if (command.subcommand->get_name() == "play") return command.run();
    std::printf("jumpup %s\n\n%s", JUMPUP_VERSION, app.help().c_str());
    return 0;
}
