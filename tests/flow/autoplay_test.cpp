// The autoplay bot on the real scenes: it walks the chain from the first scene, every try it
// makes is scored, it prints the same text for the same seed, its holds follow its skill, and
// it stops with a message naming the level and the try when a try is not scored in time.

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "flow/autoplay.h"
#include "scenes/game_scenes.h"
#include "temp_folder.h"

namespace ju::test {
namespace {

struct Session {
    flow::AutoplayResult result;
    std::string text;
    std::vector<std::string> lines(const std::string& containing) const {
        std::vector<std::string> found;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            if (line.find(containing) != std::string::npos) found.push_back(line);
        return found;
    }
    /// the lines of the user's tries
    std::vector<std::string> userTries() const {
        std::vector<std::string> found;
        for (const auto& line : lines(": you "))
            if (line.rfind("  level ", 0) == 0) found.push_back(line);
        return found;
    }
    /// the hold of every try of the user, in order (s)
    std::vector<double> holds() const {
        std::vector<double> found;
        const std::regex hold("hold ([0-9.]+) s");
        for (const auto& line : userTries()) {
            std::smatch m;
            if (std::regex_search(line, m, hold)) found.push_back(std::stod(m[1]));
        }
        return found;
    }
};

Session play(const flow::AutoplaySettings& settings, uint64_t seed = 1) {
    TempFolder data;
    flow::AutoplayGame game{registerGameScenes, firstSceneName(), data.path(), "en_US", 60, seed};
    std::ostringstream out;
    Session s;
    s.result = flow::playAutoplay(game, settings, out);
    s.text = out.str();
    return s;
}

TEST(Autoplay, PlaysFromTheFirstSceneAndScoresEveryTryTheSameWayForTheSameSeed) {
    flow::AutoplaySettings settings;
    settings.matches = 2;
    const Session a = play(settings);
    const Session b = play(settings);
    EXPECT_EQ(a.text, b.text);
    ASSERT_EQ(a.lines("match 1, level 1").size(), 1u) << a.text;
    const auto tries = a.userTries();
    ASSERT_EQ(tries.size(), 4u) << a.text;
    for (int i = 0; i < 4; ++i) {
        EXPECT_NE(tries[static_cast<size_t>(i)].find("level 1 try " + std::to_string(i + 1) + ":"), std::string::npos);
        EXPECT_TRUE(std::regex_search(tries[static_cast<size_t>(i)], std::regex("you +(clean|fall) ")))
            << tries[static_cast<size_t>(i)];
    }
    EXPECT_EQ(a.result.totals.userTries, 4);
    EXPECT_GE(a.result.totals.rivalTries, 3);  // the rival's last try may still be in the air
    EXPECT_NE(a.text.find("summary: "), std::string::npos);

    // Until the result page has its buttons, the session stops at the first verdict.
    EXPECT_FALSE(a.result.completed);
    EXPECT_NE(a.result.error.find("level 1: the result page showed neither a next-level nor a restart button"),
              std::string::npos)
        << a.result.error;
}

TEST(Autoplay, HoldsStrayFromTheAimedOneByTheMissingSkill) {
    flow::AutoplaySettings settings;
    settings.skill = 1.0f;
    for (double h : play(settings).holds()) EXPECT_DOUBLE_EQ(h, 0.25);

    settings.skill = 0.0f;
    const std::vector<double> wild = play(settings, 5).holds();
    ASSERT_EQ(wild.size(), 4u);
    double low = 1.0, high = 0.0;
    for (double h : wild) {
        EXPECT_GE(h, settings.shortestHold - 0.0005);
        EXPECT_LE(h, 0.5005);
        low = std::min(low, h);
        high = std::max(high, h);
    }
    EXPECT_GT(high - low, 0.05);  // four draws over half a second do not bunch up

    // Another seed, other holds.
    settings.skill = 0.5f;
    EXPECT_NE(play(settings, 1).holds(), play(settings, 2).holds());
}

TEST(Autoplay, ATryNotScoredInTimeStopsTheSessionNamingTheLevelAndTheTry) {
    flow::AutoplaySettings settings;
    settings.tryLimit = 0.05;  // no jump lands this soon
    const Session s = play(settings);
    EXPECT_FALSE(s.result.completed);
    EXPECT_EQ(s.result.error, "level 1 try 1 was not scored within 0.05 s of the jump key's press");
    EXPECT_TRUE(s.userTries().empty());
}

}  // namespace
}  // namespace ju::test
