// Feeds arbitrary text to the scenario parser: it must either give a script or list its
// problems, and every time of a script it accepts must become a tick count of the loop at any
// frame rate the runner takes, in the order the script gives.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/scenario_script.h"
#include "platform/time.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ju::ScenarioParse parsed = ju::parseScenario(text);
    if (!parsed.ok()) {
        for (const ju::ScenarioError& e : parsed.errors)
            if (e.message.empty() || e.line < 1) std::abort();
        return 0;
    }
    // A variant word the parser took is read into its value: the player never sees a word alone.
    for (const ju::ScenarioCommand& c : parsed.script.commands)
        if (!c.mode.empty() && c.variant == ju::ScenarioMode::None) std::abort();
    // 1 and 1000 frames a second are the ends of --fps; 999 has the most ticks a second.
    for (const int fps : {1, 60, 999, 1000}) {
        ju::GameTime time;
        time.configure(fps);
        int64_t previous = 0;
        for (const ju::ScenarioCommand& c : parsed.script.commands) {
            const int64_t ticks = time.secondsToTicks(c.at);
            if (ticks < previous) std::abort();
            previous = ticks;
        }
    }
    return 0;
}
