#pragma once
// Runs `jumpup sim` as a child process and reads back its exit status, trace and messages.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace ju::test {

struct SimRun {
    int status = -1;
    std::string out;
    std::string err;
    std::vector<nlohmann::json> records;
    std::vector<nlohmann::json> of(const std::string& ev) const {
        std::vector<nlohmann::json> found;
        for (const auto& r : records)
            if (r["ev"] == ev) found.push_back(r);
        return found;
    }
    std::vector<nlohmann::json> dumps() const { return of("dump"); }
    /// the dump taken at game time t (a failure when there is none)
    const nlohmann::json& dumpAt(double t) const {
        for (const auto& d : records)
            if (d["ev"] == "dump" && d["t"].get<double>() == t) return d;
        static const nlohmann::json none;
        ADD_FAILURE() << "no dump at " << t;
        return none;
    }
};

inline std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// A private folder for one test (also the child's TMPDIR), removed afterwards.
class SimFolder {
public:
    SimFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_path = std::filesystem::temp_directory_path() /
                 ("jumpup_sim_" + std::string(info ? info->name() : "x") + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path / "tmp");
    }
    ~SimFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

    /// Runs `jumpup ARGS` (arguments are quoted for the shell) with TMPDIR set to tmp/ here; its
    /// standard output is kept as text.
    /// With `timeoutSeconds` above 0 a run that takes longer is killed (status 137).
    SimRun jumpup(const std::vector<std::string>& args, int timeoutSeconds = 0) const {
        std::string command = "TMPDIR='" + (m_path / "tmp").string() + "' ";
        if (timeoutSeconds > 0) command += "timeout -s KILL " + std::to_string(timeoutSeconds) + " ";
        command += "'" JUMPUP_EXE "'";
        for (const auto& a : args) command += " '" + a + "'";
        command += " >'" + (m_path / "out.txt").string() + "' 2>'" + (m_path / "err.txt").string() + "'";
        SimRun run;
        const int raw = std::system(command.c_str());
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.out = readFile(m_path / "out.txt");
        run.err = readFile(m_path / "err.txt");
        return run;
    }
    /// Runs `jumpup sim ARGS` and reads its standard output as a trace.
    SimRun sim(std::vector<std::string> args) const {
        args.insert(args.begin(), "sim");
        SimRun run = jumpup(args);
        std::istringstream lines(run.out);
        for (std::string line; std::getline(lines, line);) run.records.push_back(nlohmann::json::parse(line));
        return run;
    }
    /// writes a script here and returns its path
    std::string script(const std::string& name, const std::string& text) const {
        std::ofstream(m_path / name, std::ios::binary) << text;
        return (m_path / name).string();
    }

private:
    std::filesystem::path m_path;
};

inline std::string scenarioPath(const std::string& name) {
    return std::string(JUMPUP_SOURCE_DIR) + "/content/scenarios/" + name;
}

/// a fresh copy, under the test's folder, of a scenario's prepared data folder (so it is never written)
inline std::string copyOfScenarioData(const SimFolder& folder, const std::string& scenarioFolder,
                                      const std::string& name) {
    const std::filesystem::path to = folder / name;
    std::filesystem::copy(scenarioPath(scenarioFolder), to, std::filesystem::copy_options::recursive);
    return to.string();
}

}  // namespace ju::test
