/*
 * Turns a session into script text in two stages: a header written and flushed at open, then timed
 * lines stamped with the engine's unscaled clock. Lines for the current frame collect in m_held
 * and reach the file when a later frame begins or the recording closes. Until open succeeds, the
 * recording calls do nothing.
 */
#include "render/session_recorder.h"

#include <cstdio>

#include "platform/engine.h"

namespace ju::render {

std::string SessionRecorder::formatTime(double seconds) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.9g", seconds);
    return buffer;
}

namespace {
// Nine significant digits are enough to read any finite float back to the same value.
std::string number(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
    return buffer;
}
}  // namespace

bool SessionRecorder::open(const std::filesystem::path& file, Engine& engine, uint64_t seed,
                           std::string_view firstScene, std::string* error) {
    // Kept as a bare pointer and read up to close(), so the engine must outlive the recording.
    m_engine = &engine;
    m_out.open(file, std::ios::binary | std::ios::trunc);
    if (!m_out) {
        if (error) *error = "cannot write the recording to '" + file.string() + "'";
        return false;
    }
    m_out << "# A session played in the window; `jumpup sim " << file.filename().string()
          << "` plays it again headless.\n";
    m_out << "seed " << seed << "\n";
    m_out << "scene " << firstScene << "\n";
    engine.prefs().forEach([&](std::string_view key, const PrefsValue& value) {
        switch (value.kind()) {
            case PrefsKind::Int: m_out << "store int " << key << " " << value.asInt() << "\n"; break;
            case PrefsKind::Float: m_out << "store float " << key << " " << number(value.asFloat()) << "\n"; break;
            case PrefsKind::String: m_out << "store string " << key << " " << value.asString() << "\n"; break;
        }
    });
    m_out.flush();
    return true;
}

void SessionRecorder::write(const std::string& lines) {
    if (lines.empty()) return;
    m_out << lines;
    m_out.flush();
}

void SessionRecorder::beginFrame() {
    // Repeated calls within one frame stop here, which lets both command methods call this
    // themselves.
    if (!m_out.is_open() || m_engine->time().frameCount() == m_frame) return;
    write(m_held);
    m_held.clear();
    // The first frame has none before it, so its own time stands in.
    m_previousTime = m_frame < 0 ? m_engine->time().unscaledTime() : m_frameTime;
    m_frame = m_engine->time().frameCount();
    m_frameTime = m_engine->time().unscaledTime();
}

void SessionRecorder::command(std::string_view words) {
    if (!m_out.is_open()) return;
    beginFrame();
    m_held += "at " + formatTime(m_frameTime) + " " + std::string(words) + "\n";
}

void SessionRecorder::commandInPreviousFrame(std::string_view words) {
    if (!m_out.is_open()) return;
    beginFrame();
    // Skips m_held to keep times ascending: with frames at 0.50 and 0.52, this 0.50 line lands
    // ahead of the held 0.52 ones.
    write("at " + formatTime(m_previousTime) + " " + std::string(words) + "\n");
}

void SessionRecorder::note(std::string_view text) {
    if (!m_out.is_open()) return;
    m_out << "# " << text << "\n";
    m_out.flush();
}

void SessionRecorder::close() {
    if (!m_out.is_open()) return;
    // Queued behind this frame's held lines, so `end` comes last.
    command("end");
    write(m_held);
    m_held.clear();
    m_out.close();
}

}  // namespace ju::render
