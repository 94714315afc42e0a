#pragma once
// The game's analytics: each event becomes one JSON line appended to analytics.jsonl in the
// data folder. Nothing is ever sent anywhere; the file is for the developers and the scenario
// trace. A failed write is logged once and the game goes on.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/fileio.h"

namespace ju {

class Log;

/// extra name/value pairs of an event, in the order given (a later duplicate name wins)
using AnalyticsProperties = std::vector<std::pair<std::string, std::string>>;

class AnalyticsListener {
public:
    virtual ~AnalyticsListener() = default;
    /// called by Analytics for every event, written to disk or not; `fields` is the line without "event"
    virtual void onAnalytics(std::string_view name, const nlohmann::json& fields) = 0;
};

class Analytics {
public:
    using Properties = AnalyticsProperties;
    static constexpr const char* k_fileName = "analytics.jsonl";

    /// Called by the app at start-up: events from now on are appended to `folder`/analytics.jsonl,
    /// a file of at most `fileCap` bytes (the older lines then move to analytics.jsonl.1). Before
    /// that, events only reach the listener.
    void open(const std::filesystem::path& folder, Log& log, size_t fileCap = LineAppender::k_defaultCap);
    /// Called by the app when the data folder must not be written in this session (another game
    /// owns it): events reach the listener only; the first one logs one error with `why` (unless
    /// `announced`: the caller said so already).
    void refuseWrites(std::string why, bool announced = false);
    /// true once an event could not be written (or was refused) in this session
    bool writeFailed() const { return m_writeFailed; }
    void setListener(AnalyticsListener* listener) { m_listener = listener; }

    /// called by game code when a game begins: {"event":"game_started"}
    void gameStarted(std::string_view levelName = {}, const Properties& props = {});
    /// called by game code when a game ends: {"event":"game_finished","completed":true,"score":550}
    void gameFinished(bool completed, double score, std::string_view levelName = {}, const Properties& props = {});

private:
    void report(std::string_view name, nlohmann::json fields, std::string_view levelName, const Properties& props);
    void append(const std::string& line);

    LineAppender m_file;
    Log* m_log = nullptr;
    AnalyticsListener* m_listener = nullptr;
    bool m_reportedFailure = false;
    bool m_writeFailed = false;
    std::string m_refusal;
};

}  // namespace ju
