/*
 * Drives Analytics from a new temporary folder and checks its two outputs: the file it appends to
 * once open() has been called, and the listener set with setListener. Events go in through
 * gameStarted and gameFinished, and come back as parsed lines or as recorded name and field pairs.
 * The captured log shows whether a failure was reported, and how often.
 */
#include "platform/analytics.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/fileio.h"
#include "platform/log.h"
#include "temp_folder.h"

namespace ju {
namespace {

using nlohmann::json;
using test::TempFolder;

struct RecordingListener final : AnalyticsListener {
    void onAnalytics(std::string_view name, const json& fields) override {
        events.emplace_back(std::string(name), fields);
    }
    std::vector<std::pair<std::string, json>> events;
};

// A file that cannot be read gives no lines at all. A line that is not complete JSON, a blank one
// included, makes json::parse throw, which fails the test.
std::vector<json> readLines(const std::filesystem::path& file) {
    std::vector<json> lines;
    std::istringstream in(readWholeFile(file).value_or(""));
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    return lines;
}

class AnalyticsTest : public ::testing::Test {
protected:
    Log log;
    // Has to follow log, because members are built in the order they are declared.
    LogCapture capture{log};
    TempFolder dir;
    Analytics analytics;
    RecordingListener listener;
};

TEST_F(AnalyticsTest, EachEventIsAppendedAsOneLine) {
    const auto file = dir / Analytics::k_fileName;
    // Written before open(), so truncating the file instead of appending would lose the first
    // expected line.
    test::writeText(file, "{\"event\":\"earlier\"}\n");
    analytics.open(dir.path(), log);
    analytics.gameStarted();
    analytics.gameFinished(true, 550);
    analytics.gameStarted("Meadow", {{"mode", "daily"}, {"attempt", "2"}});
    analytics.gameFinished(false, 12.5, "Meadow");

    const std::vector<json> expected{
        {{"event", "earlier"}},
        {{"event", "game_started"}},
        {{"event", "game_finished"}, {"completed", true}, {"score", 550}},
        {{"event", "game_started"}, {"level", "Meadow"}, {"properties", {{"mode", "daily"}, {"attempt", "2"}}}},
        {{"event", "game_finished"}, {"completed", false}, {"score", 12.5}, {"level", "Meadow"}},
    };
    const std::vector<json> lines = readLines(file);
    EXPECT_EQ(lines, expected);
    ASSERT_EQ(lines.size(), expected.size());
    // json treats 550 and 550.0 as equal, so the comparison above cannot tell them apart.
    EXPECT_TRUE(lines[2]["score"].is_number_integer()) << "a whole score is written without a fraction";
    EXPECT_TRUE(capture.records().empty());
}

TEST_F(AnalyticsTest, ListenerGetsTheFieldsOfEveryEventEvenWithoutAFolder) {
    analytics.setListener(&listener);
    analytics.gameFinished(true, 3, "Pier", {{"k", "v"}});
    analytics.gameStarted();

    ASSERT_EQ(listener.events.size(), 2u);
    EXPECT_EQ(listener.events[0].first, "game_finished");
    EXPECT_EQ(listener.events[0].second,
              (json{{"completed", true}, {"score", 3}, {"level", "Pier"}, {"properties", {{"k", "v"}}}}));
    EXPECT_EQ(listener.events[1].first, "game_started");
    EXPECT_EQ(listener.events[1].second, json::object());
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST_F(AnalyticsTest, WriteFailureIsLoggedOnceAndEventsStillReachTheListener) {
    analytics.setListener(&listener);
    // This folder is never created, so three writes fail but only one error may appear.
    analytics.open(dir / "missing", log);
    for (int i = 0; i < 3; ++i) analytics.gameStarted();

    EXPECT_EQ(capture.count(LogLevel::Error, (dir / "missing" / Analytics::k_fileName).string()), 1);
    EXPECT_EQ(capture.records().size(), 1u);
    EXPECT_EQ(listener.events.size(), 3u);
}

}  // namespace
}  // namespace ju
