#pragma once
// Writes what the player did as a scenario script, so `jumpup sim FILE` plays the same session
// headless: the seed and the store as they were at start-up, then one command per input, at the
// frame's unscaled time (written exactly enough to land on the same frame).

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace ju {
class Engine;
}

namespace ju::render {

class SessionRecorder {
public:
    /// opens the file and writes the header: seed, the scene the session opens on (so a runner
    /// session replays as one) and the store's current values
    bool open(const std::filesystem::path& file, Engine& engine, uint64_t seed, std::string_view firstScene,
              std::string* error);
    bool isOpen() const { return m_out.is_open(); }

    /// called by the window at the start of every frame's input: the last frame's lines go out
    void beginFrame();
    /// one command at the current frame's unscaled time ("click StartingButtonPass", "jump down", ...)
    void command(std::string_view words);
    /// one command at the frame before this one: a swipe the game read this frame, which a
    /// script's finger makes by going down a frame before its move
    void commandInPreviousFrame(std::string_view words);
    /// a line starting with # (what the script cannot say: a slider drag)
    void note(std::string_view text);
    /// writes `end` at the current frame, so the replay stops where the session did
    void close();

    /// a time that secondsToTicks maps back to the same tick: nine significant digits
    static std::string formatTime(double seconds);

private:
    void write(const std::string& lines);

    Engine* m_engine = nullptr;
    std::ofstream m_out;
    // This frame's lines wait for the frame to end, so a line for the frame before can go first.
    std::string m_held;
    int64_t m_frame = -1;
    double m_frameTime = 0.0;
    double m_previousTime = 0.0;
};

}  // namespace ju::render
