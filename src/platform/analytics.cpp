/*
 * Turns the start and end of a game into JSON objects, hands them to a listener and appends them
 * as lines to a file. Both events pass through report(), which adds level and properties, calls
 * the listener and stops there while open() has given no path. append() opens and closes the file
 * for each line, and m_reportedFailure limits the log to one message until open() runs again.
 */
#include "platform/analytics.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/log.h"

namespace ju {

void Analytics::open(const std::filesystem::path& folder, Log& log) {
    m_file = folder / k_fileName;
    m_log = &log;
    m_reportedFailure = false;
}

void Analytics::gameStarted(std::string_view levelName, const Properties& props) {
    report("game_started", nlohmann::json::object(), levelName, props);
}

void Analytics::gameFinished(bool completed, double score, std::string_view levelName, const Properties& props) {
    // Below 2^53 a double holds each whole number exactly, so the cast loses nothing. NaN and
    // infinity stay doubles, which the JSON library writes as null.
    nlohmann::json fields{{"completed", completed}};
    // Whole scores read as whole numbers (550, not 550.0).
    if (std::isfinite(score) && std::trunc(score) == score && std::abs(score) < 9007199254740992.0)
        fields["score"] = static_cast<int64_t>(score);
    else
        fields["score"] = score;
    report("game_finished", std::move(fields), levelName, props);
}

void Analytics::report(std::string_view name, nlohmann::json fields, std::string_view levelName,
                       const Properties& props) {
    if (!levelName.empty()) fields["level"] = levelName;
    if (!props.empty()) {
        nlohmann::json properties = nlohmann::json::object();
        for (const auto& [key, value] : props) properties[key] = value;
        fields["properties"] = std::move(properties);
    }
    if (m_listener) m_listener->onAnalytics(name, fields);
    if (m_file.empty()) return;

    nlohmann::json line{{"event", name}};
    line.update(fields);
    // A level name or property that is not valid UTF-8 is written with U+FFFD rather than lost.
    append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
}

void Analytics::append(const std::string& line) {
    std::FILE* out = std::fopen(m_file.c_str(), "ab");
    bool ok = out != nullptr;
    int err = ok ? 0 : errno;
    if (ok && std::fwrite(line.data(), 1, line.size(), out) != line.size()) {
        ok = false;
        err = errno;
    }
    // fclose flushes the buffer, so a full disk may show up first here. Testing ok keeps the errno
    // of an earlier failed write.
    if (out && std::fclose(out) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok || m_reportedFailure || !m_log) return;
    m_reportedFailure = true;
    m_log->error("analytics not written to '" + m_file.string() + "': " + std::strerror(err));
}

}  // namespace ju
