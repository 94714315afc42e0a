// The leaderboard's rows: the player's row placed by its score or left out, the other rows
// filled from the high scores and numbered by position.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui.h"
#include "runner/runner_fixture.h"
#include "runner/ui/leaderboard.h"

namespace ju::runner {
namespace {

class LeaderboardTest : public ::testing::Test {
protected:
    /// a board of `rows` rows (the last one the player's) using `count` of them
    void build(int rows, int count) {
        runner.load([this, rows, count](Scene& scene) {
            Object& root = scene.createObject("Entries");
            for (int i = 0; i < rows; ++i) {
                Object& row = scene.createObject("Row" + std::to_string(i), &root);
                auto& ui = row.addComponent<HighscoreUI>();
                ui.number = &scene.createObject("Number", &row).addComponent<Label>();
                ui.playerName = &scene.createObject("Name", &row).addComponent<Label>();
                ui.score = &scene.createObject("Score", &row).addComponent<Label>();
                entries.push_back(&ui);
            }
            board = &scene.createObject("Leaderboard").addComponent<Leaderboard>();
            board->entriesRoot = &root;
            board->entriesCount = count;
            board->playerEntry = entries.back();
        });
        data().highscores.clear();
    }
    PlayerData& data() { return runner.playerData(); }
    /// the rows in their order now: "number name score", "-" for a hidden row, "P" marks the player's
    std::vector<std::string> rows() const {
        std::vector<std::string> out;
        for (Transform* t : board->entriesRoot->transform().children()) {
            auto* ui = t->object().getComponent<HighscoreUI>();
            std::string text = t->object().activeSelf()
                                   ? ui->number->text() + " " + ui->playerName->text() + " " + ui->score->text()
                                   : "-";
            if (ui == board->playerEntry) text = "P " + text;
            out.push_back(text);
        }
        return out;
    }

    test::RunnerWorld runner;
    std::vector<HighscoreUI*> entries;
    Leaderboard* board = nullptr;
};

TEST_F(LeaderboardTest, TheLoadoutBoardHidesThePlayerRowWithNumberZero) {
    build(4, 4);
    data().highscores = {{"Ann", 900}, {"Bo", 500}};
    board->forcePlayerDisplay = false;
    board->displayPlayer = false;
    board->Open();
    EXPECT_EQ(rows(), (std::vector<std::string>{"1 Ann 900", "2 Bo 500", "-", "P -"}));
    EXPECT_EQ(board->playerEntry->number->text(), "0");
    EXPECT_TRUE(board->object().activeSelf());
}

TEST_F(LeaderboardTest, ThePlayerRowTakesItsPlaceAmongTheScores) {
    build(4, 3);
    data().highscores = {{"Ann", 900}, {"Bo", 500}, {"Cy", 100}};
    board->playerEntry->playerName->setText("Me");
    board->playerEntry->score->setText("700");
    board->Populate();  // as the game-over screen fills it
    // Place 1: the player's row moves to the second child, the rows around it are numbered by
    // their position, and the last child drops out so three rows show.
    EXPECT_EQ(rows(), (std::vector<std::string>{"1 Ann 900", "P 2 Me 700", "3 Bo 500", "-"}));
}

TEST_F(LeaderboardTest, AScoreBeyondTheBoardLeavesThePlayerOut) {
    build(3, 2);
    data().highscores = {{"Ann", 900}, {"Bo", 500}};
    board->playerEntry->score->setText("10");
    board->Populate();
    EXPECT_EQ(rows(), (std::vector<std::string>{"1 Ann 900", "2 Bo 500", "P -"}));
    EXPECT_EQ(board->playerEntry->number->text(), "3");
}

TEST_F(LeaderboardTest, AnUnreadableScoreOrTooFewRowsDoNotBreakTheBoard) {
    build(3, 10);  // asks for more rows than the board has
    data().highscores = {{"Ann", 900}};
    for (const char* text : {"", "12abc", "99999999999999999999"}) {
        board->playerEntry->score->setText(text);
        board->Populate();
        EXPECT_EQ(rows(), (std::vector<std::string>{"1 Ann 900", "-", "P -"})) << text;
        EXPECT_EQ(board->playerEntry->number->text(), "0") << text;
    }
    EXPECT_EQ(runner.log.count(LogLevel::Warning, "holds no score"), 3);
}

}  // namespace
}  // namespace ju::runner
