// The autoplay bot on the real scenes: it walks the chain from the first scene through the
// result page and the reload to further matches, every try it makes is scored, it prints the
// same text for the same seed, its holds follow its skill, and it stops with a message naming
// the level and the try when a try is not scored in time.

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bots/contest_bot.h"
#include "scenes/game_scenes.h"
#include "temp_folder.h"

using namespace ju::bots;

namespace ju::test {
namespace {

struct Session {
    ju::bots::AutoplayResult result;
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
        for (const auto& line : userTries())
            if (const size_t at = line.find(" hold "); at != std::string::npos)
                found.push_back(std::stod(line.substr(at + 6)));
        return found;
    }
};

Session play(const ju::bots::AutoplaySettings& settings, uint64_t seed = 1) {
    TempFolder data;
    ju::HeadlessSession game{ju::scenes::contestGame(),       data.path(), "en_US",
                             ju::GameTime::k_framesPerSecond, seed,        {}};
    std::ostringstream out;
    Session s;
    s.result = ju::bots::playAutoplay(game, settings, out);
    s.text = out.str();
    return s;
}

TEST(Autoplay, PlaysFromTheFirstSceneAndScoresEveryTryTheSameWayForTheSameSeed) {
    ju::bots::AutoplaySettings settings;
    settings.matches = 2;
    const Session a = play(settings);
    const Session b = play(settings);
    EXPECT_EQ(a.text, b.text);
    ASSERT_EQ(a.text.rfind("match 1, level 1\n", 0), 0u) << a.text;  // the first line
    const auto tries = a.userTries();
    ASSERT_GE(tries.size(), 4u) << a.text;
    for (int i = 0; i < 4; ++i) {
        EXPECT_NE(tries[static_cast<size_t>(i)].find("level 1 try " + std::to_string(i + 1) + ":"), std::string::npos);
        const std::string& t = tries[static_cast<size_t>(i)];
        EXPECT_TRUE(t.find(": you   clean ") != std::string::npos || t.find(": you   fall ") != std::string::npos) << t;
    }
    EXPECT_NE(a.text.find("summary: "), std::string::npos);

    ASSERT_TRUE(a.result.completed) << a.result.error;
    EXPECT_EQ(a.result.totals.matches, 2);
    EXPECT_EQ(a.result.totals.wins + a.result.totals.losses, 2);
    EXPECT_EQ(a.result.totals.userTries, 8);
    EXPECT_EQ(a.userTries().size(), 8u);
    EXPECT_EQ(a.lines("match 2, level ").size(), 2u);  // its start and its verdict
}

TEST(Autoplay, EveryVerdictLeadsToTheNextLevelOrBackToLevelOne) {
    ju::bots::AutoplaySettings settings;
    settings.matches = 6;
    settings.skill = 0.0f;  // this seed loses its fifth match
    const Session s = play(settings, 3);
    ASSERT_TRUE(s.result.completed) << s.result.error;

    std::vector<std::pair<int, bool>> verdicts;  // level, won
    std::vector<int> starts;
    std::istringstream in(s.text);
    for (std::string line; std::getline(in, line);) {
        int match = 0, level = 0, used = 0;
        if (std::sscanf(line.c_str(), "match %d, level %d%n", &match, &level, &used) != 2) continue;
        const std::string rest = line.substr(static_cast<size_t>(used));
        if (rest.empty())
            starts.push_back(level);
        else if (rest.rfind(": won,", 0) == 0 || rest.rfind(": lost,", 0) == 0)
            verdicts.emplace_back(level, rest[2] == 'w');
    }
    ASSERT_EQ(verdicts.size(), 6u) << s.text;
    ASSERT_EQ(starts.size(), 6u);
    EXPECT_EQ(starts[0], 1);
    bool lost = false;
    for (size_t i = 0; i + 1 < verdicts.size(); ++i) {
        const auto [level, won] = verdicts[i];
        EXPECT_EQ(starts[i + 1], won ? level + 1 : 1) << "after match " << i + 1;
        lost = lost || !won;
    }
    EXPECT_TRUE(lost) << "the seed no longer shows a restart";
    EXPECT_EQ(s.result.totals.highestLevel, *std::max_element(starts.begin(), starts.end()));
}

TEST(Autoplay, HoldsStrayFromTheAimedOneByTheMissingSkill) {
    ju::bots::AutoplaySettings settings;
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
    ju::bots::AutoplaySettings settings;
    settings.tryLimit = 0.05;  // no jump lands this soon
    const Session s = play(settings);
    EXPECT_FALSE(s.result.completed);
    EXPECT_EQ(s.result.error, "level 1 try 1 was not scored within 0.05 s of the jump key's press");
    EXPECT_TRUE(s.userTries().empty());
}

}  // namespace
}  // namespace ju::test
