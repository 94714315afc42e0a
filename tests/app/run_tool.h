#pragma once
// Runs the jumpup executable with arguments and keeps its exit status and standard output (and
// its standard error, when a file is named for it).

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/fileio.h"

namespace ju::test {

struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;  ///< when asked for
};

/// runs the tool; its stderr goes to `errFile` (read back into err) when one is given
inline ToolRun runJumpup(const std::string& arguments, const std::filesystem::path& errFile = {}) {
    ToolRun run;
    const std::string command = std::string(JUMPUP_EXE) + " " + arguments + " 2>" +
                                (errFile.empty() ? std::string("/dev/null") : errFile.string());
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, got);
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (!errFile.empty()) run.err = ju::readWholeFile(errFile).value_or("");
    return run;
}

}  // namespace ju::test
