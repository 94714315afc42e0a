// Soak: the autoplay bot plays thousands of contest matches in one engine, as `jumpup sim
// --autoplay` does, and every few hundred matches this prints the memory in use, the peak, and
// the CPU time a frame took since the last row, as a Markdown table. Flat rows mean nothing
// grows with play.
//   jumpup_soak [MATCHES (5000)] [ROWS (10)] [SEED (1)]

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

#include "flow/autoplay.h"
#include "platform/data_folder.h"
#include "platform/engine.h"
#include "scenes/game_scenes.h"

using namespace ju::flow;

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
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
    return seconds(u.ru_utime) + seconds(u.ru_stime);
}

class NullBuffer final : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

}  // namespace

int main(int argc, char** argv) {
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
    int64_t lastFrames = 0;
    double lastCpu = cpuSeconds();
    std::printf("| matches | frames | game time (h) | memory (MiB) | peak memory (MiB) | CPU per frame (us) |\n");
    std::printf("|---:|---:|---:|---:|---:|---:|\n");
    ju::flow::AutoplaySettings settings;
    settings.matches = matches;
    settings.afterMatch = [&](int played, ju::Engine& engine) {
        if (played % every != 0 && played != matches) return;
        const double cpu = cpuSeconds();
        const int64_t frames = engine.time().frameCount();
        std::printf("| %d | %lld | %.2f | %.1f | %.1f | %.1f |\n", played, static_cast<long long>(frames),
                    engine.time().unscaledTime() / 3600.0, statusMiB("VmRSS"), statusMiB("VmHWM"),
                    frames > lastFrames ? (cpu - lastCpu) * 1e6 / static_cast<double>(frames - lastFrames) : 0.0);
        std::fflush(stdout);
        lastFrames = frames;
        lastCpu = cpu;
    };

    NullBuffer nothing;
    std::ostream out(&nothing);
    const ju::flow::AutoplayGame game{ju::scenes::registerGameScenes, ju::scenes::firstSceneName(), folder.path(), "en_US", 60, seed, {}};
    const ju::flow::AutoplayResult result = ju::flow::playAutoplay(game, settings, out);
    std::printf("\n%s\n", ju::flow::summaryLine(result.totals).c_str());
    if (!result.completed) {
        std::fprintf(stderr, "jumpup_soak: the bot stopped: %s\n", result.error.c_str());
        return 1;
    }
    return 0;
}
