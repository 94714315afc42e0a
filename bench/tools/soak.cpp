// Soak: the autoplay bot plays thousands of contest matches in one engine, as `jumpup sim
// --autoplay` does, and every few hundred matches this prints the memory in use, the peak, and
// the CPU time a frame took since the last row, as a Markdown table. Flat rows mean nothing
// grows with play. With "runner" first, the runner's bot plays runs one after another (as
// `jumpup sim --autoplay N --mode runner`) for HOURS of game time, a row at every ROWS-th of it.
//   jumpup_soak [MATCHES (5000)] [ROWS (10)] [SEED (1)]
//   jumpup_soak runner [HOURS (2)] [ROWS (12)] [SEED (1)]

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <streambuf>
#include <string>
#include <utility>

#include "bots/contest_bot.h"
#include "bots/runner_bot.h"
#include "platform/audio.h"
#include "platform/data_folder.h"
#include "platform/engine.h"
#include "scenes/game_scenes.h"

namespace {

/// a "VmRSS" or "VmHWM" line of /proc/self/status (MiB): the resident memory now, and its peak
double statusMiB(const std::string& key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key + ":", 0) == 0) return std::atof(line.c_str() + key.size() + 1) / 1024.0;
    return 0.0;
}

/// CPU seconds used so far
double cpuSeconds() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return seconds(u.ru_utime) + seconds(u.ru_stime);
}

class NullBuffer final : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

/// the memory and CPU columns of a row, the CPU per frame since the last row
class Meter {
public:
    Meter() : m_lastCpu(cpuSeconds()) {}
    /// `tail`, when given, is one more column
    void row(const char* lead, ju::Engine& engine, const char* tail = nullptr) {
        const double cpu = cpuSeconds();
        const int64_t frames = engine.time().frameCount();
        std::printf("| %s | %lld | %.2f | %.1f | %.1f | %.1f |%s%s\n", lead, static_cast<long long>(frames),
                    engine.time().unscaledTime() / 3600.0, statusMiB("VmRSS"), statusMiB("VmHWM"),
                    frames > m_lastFrames ? (cpu - m_lastCpu) * 1e6 / static_cast<double>(frames - m_lastFrames) : 0.0,
                    tail ? " " : "", tail ? tail : "");
        std::fflush(stdout);
        m_lastFrames = frames;
        m_lastCpu = cpu;
    }

private:
    int64_t m_lastFrames = 0;
    double m_lastCpu;
};

/// The runner's bot for `hours` of game time, a row whenever another `hours / rows` has passed.
int soakRunner(double hours, int rows, uint64_t seed) {
    if (!(hours > 0.0) || rows < 1) {
        std::fprintf(stderr, "usage: jumpup_soak runner [HOURS] [ROWS] [SEED]\n");
        return 2;
    }
    const ju::ScratchFolder folder("jumpup-soak");
    if (folder.path().empty()) {
        std::fprintf(stderr, "jumpup_soak: cannot make a data folder\n");
        return 1;
    }
    const double every = hours * 3600.0 / rows;
    double next = every;
    Meter meter;
    // The last column is what the headless sound recorder holds: every play, up to its cap.
    std::printf(
        "| runs | frames | game time (h) | memory (MiB) | peak memory (MiB) | CPU per frame (us) | sounds kept |\n");
    std::printf("|---:|---:|---:|---:|---:|---:|---:|\n");
    ju::bots::RunnerAutoplaySettings settings;
    settings.runs = 1 << 30;
    settings.sessionLimit = hours * 3600.0;
    settings.afterRun = [&](int runs, ju::Engine& engine) {
        if (engine.time().time() < next) return;
        while (next <= engine.time().time()) next += every;
        const std::string kept = std::to_string(engine.service<ju::AudioSystem>().recorder().plays().size()) + " |";
        meter.row(std::to_string(runs).c_str(), engine, kept.c_str());
    };
    NullBuffer nothing;
    std::ostream out(&nothing);
    ju::HeadlessSession game{ju::scenes::runnerLoadoutGame(), folder.path(), "en_US",
                             ju::GameTime::k_framesPerSecond, seed,          {}};
    game.streamingAssets = std::filesystem::path(JUMPUP_SOURCE_DIR) / "content" / "streaming";
    const ju::bots::RunnerAutoplayResult result = ju::bots::playRunnerAutoplay(game, settings, out);
    std::printf("\n%s\n", ju::bots::runnerSummaryLine(result.totals).c_str());
    if (!result.completed) {
        std::fprintf(stderr, "jumpup_soak: the bot stopped: %s\n", result.error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "runner")
        return soakRunner(argc > 2 ? std::atof(argv[2]) : 2.0, argc > 3 ? std::atoi(argv[3]) : 12,
                          argc > 4 ? std::strtoull(argv[4], nullptr, 10) : 1);
    const int matches = argc > 1 ? std::atoi(argv[1]) : 5000;
    const int rows = argc > 2 ? std::atoi(argv[2]) : 10;
    const uint64_t seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1;
    if (matches < 1 || rows < 1) {
        std::fprintf(stderr, "usage: jumpup_soak [MATCHES] [ROWS] [SEED]\n");
        return 2;
    }
    const ju::ScratchFolder folder("jumpup-soak");
    if (folder.path().empty()) {
        std::fprintf(stderr, "jumpup_soak: cannot make a data folder\n");
        return 1;
    }

    const int every = std::max(1, matches / rows);
    Meter meter;
    std::printf("| matches | frames | game time (h) | memory (MiB) | peak memory (MiB) | CPU per frame (us) |\n");
    std::printf("|---:|---:|---:|---:|---:|---:|\n");
    ju::bots::AutoplaySettings settings;
    settings.matches = matches;
    settings.afterMatch = [&](int played, ju::Engine& engine) {
        if (played % every != 0 && played != matches) return;
        meter.row(std::to_string(played).c_str(), engine);
    };

    NullBuffer nothing;
    std::ostream out(&nothing);
    const ju::HeadlessSession game{ju::scenes::contestGame(),       folder.path(), "en_US",
                                   ju::GameTime::k_framesPerSecond, seed,          {}};
    const ju::bots::AutoplayResult result = ju::bots::playAutoplay(game, settings, out);
    std::printf("\n%s\n", ju::bots::summaryLine(result.totals).c_str());
    if (!result.completed) {
        std::fprintf(stderr, "jumpup_soak: the bot stopped: %s\n", result.error.c_str());
        return 1;
    }
    return 0;
}
