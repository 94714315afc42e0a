/*
 * Turns game events into JSON, hands them to a listener and appends them as lines to a file. The
 * two public event calls build their own fields; report adds level and properties, serves the
 * listener first and then passes the finished line to append. Call open before refuseWrites, since
 * open clears the refusal.
 */
#include "platform/analytics.h"

#include <cmath>

#include "platform/log.h"

namespace ju {

void Analytics::open(const std::filesystem::path& folder, Log& log, size_t fileCap) {
    m_file = LineAppender(folder / k_fileName, fileCap);
    m_log = &log;
    m_reportedFailure = false;
    m_writeFailed = false;
    m_refusal.clear();
}

// writeFailed reads true from this call on, even before an event arrives. The reason must not be
// empty, because append recognises a refusal by its text.
void Analytics::refuseWrites(std::string why, bool announced) {
    m_refusal = std::move(why);
    m_writeFailed = true;
    m_reportedFailure = announced;
}

void Analytics::gameStarted(std::string_view levelName, const Properties& props) {
    report("game_started", nlohmann::json::object(), levelName, props);
}

// A score of 550.0 is stored as the integer 550, while 12.5 stays a double. The finite test comes
// first because casting NaN or infinity to an integer is undefined.
void Analytics::gameFinished(bool completed, double score, std::string_view levelName, const Properties& props) {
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
    if (m_file.file().empty()) return;

    nlohmann::json line{{"event", name}};
    line.update(fields);
    // A level name or property that is not valid UTF-8 is written with U+FFFD rather than lost.
    append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
}

void Analytics::append(const std::string& line) {
    std::string error;
    if (!m_refusal.empty())
        error = "analytics not written to '" + m_file.file().string() + "' in this session: " + m_refusal;
    else if (m_file.append(line, &error))
        return;
    else
        error = "analytics not written: " + error;
    // Every event of a full disk would fail the same way: said once.
    m_writeFailed = true;
    // Only the message is limited to one; after a failed append, the next event still tries to
    // write.
    if (m_reportedFailure || !m_log) return;
    m_reportedFailure = true;
    m_log->error(error);
}

}  // namespace ju
