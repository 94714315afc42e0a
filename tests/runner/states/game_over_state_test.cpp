// The game-over screen on the real "main" scene: the run's score under the last name typed, the
// score recorded when the screen is left (under "Alley Tom" when the field is empty, keeping the
// last name), the missions popup when a mission is complete, the full leaderboard, and the
// ways back to a run or the loadout.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/view.h"
#include "runner/data/missions.h"
#include "runner/states/main_scene.h"
#include "runner/ui/leaderboard.h"
#include "runner/ui/mission_ui.h"

namespace ju::runner {
namespace {

class GameOverStateTest : public test::MainScene {
protected:
    /// a run of about two seconds, its death and the popup declined (after `beforeDecline`)
    void runToGameOver(const std::function<void()>& beforeDecline = [] {}) {
        toRun();
        simulate(2.0);
        die();
        simulate(2.1);
        beforeDecline();
        ASSERT_TRUE(press("ShowRewardedAd"));
        ASSERT_EQ(top(), states::k_gameOver);
    }
    InputField& nameField() { return *over->miniLeaderboard->playerEntry->inputName; }
};

TEST_F(GameOverStateTest, AnEmptyNameRecordsTheScoreAsAlleyTomAndATypedOneIsKept) {
    open([](PlayerData& d) { d.previousName = "Ann"; });
    runToGameOver();
    const int32_t first = track->score();
    ASSERT_GT(first, 0);
    EXPECT_EQ(nameField().text(), "Ann");
    EXPECT_EQ(over->miniLeaderboard->playerEntry->score->text(), std::to_string(first));
    EXPECT_TRUE(over->miniLeaderboard->playerEntry->object().activeSelf()) << "a first score makes the board";
    EXPECT_FALSE(over->missionPopup->object().activeSelf()) << "no mission complete";

    nameField().setText("");
    ASSERT_TRUE(press("GoToLoadout"));
    EXPECT_EQ(top(), states::k_loadout);
    EXPECT_FALSE(over->canvas->activeSelf());
    PlayerData::Record saved = runner.savedRecord();
    ASSERT_EQ(saved.highscores.size(), 1u);
    EXPECT_EQ(saved.highscores[0].name, "Alley Tom");
    EXPECT_EQ(saved.highscores[0].score, first);
    EXPECT_EQ(saved.previousName, "Ann");

    for (int i = 0; i < 300 && !loadout->runButton->interactable; ++i) step();
    runToGameOver();
    nameField().setText("Zoe");
    ASSERT_TRUE(press("RunAgain"));
    EXPECT_EQ(top(), states::k_game);
    EXPECT_FALSE(track->isRerun());
    saved = runner.savedRecord();
    EXPECT_EQ(saved.previousName, "Zoe");
    ASSERT_EQ(saved.highscores.size(), 2u);
    EXPECT_TRUE(saved.highscores[0].name == "Zoe" || saved.highscores[1].name == "Zoe");
}

/// what the small board shows from the top: each active row's number and name ("" for the
/// player's row, whose name is its field)
std::vector<std::pair<std::string, std::string>> shownRows(const Leaderboard& board) {
    std::vector<std::pair<std::string, std::string>> rows;
    for (Transform* t : board.entriesRoot->transform().children()) {
        if (!t->object().activeSelf()) continue;
        const HighscoreUI* row = t->object().getComponent<HighscoreUI>();
        rows.emplace_back(row->number->text(), row->playerName ? row->playerName->text() : std::string());
    }
    return rows;
}

struct BoardCase {
    const char* what;
    std::vector<HighscoreEntry> scores;
    /// the rows shown from the top: number and name
    std::vector<std::pair<std::string, std::string>> rows;
    /// where the typed name's score lands in the saved high scores
    size_t savedAt;
};

void PrintTo(const BoardCase& c, std::ostream* os) { *os << c.what; }

class SmallBoard : public GameOverStateTest, public ::testing::WithParamInterface<BoardCase> {};

TEST_P(SmallBoard, AlwaysShowsThePlayersRowAndTheSaveKeepsTheNameTypedThere) {
    const BoardCase& c = GetParam();
    open([&c](PlayerData& d) { d.highscores = c.scores; });
    runToGameOver();
    EXPECT_EQ(shownRows(*over->miniLeaderboard), c.rows);
    ASSERT_TRUE(over->miniLeaderboard->playerEntry->object().activeInHierarchy());
    EXPECT_EQ(over->miniLeaderboard->playerEntry->score->text(), std::to_string(track->score()));
    // what `jumpup sim`'s `type` and the window's typing do to the field
    ASSERT_TRUE(nameField().type("Robin"));
    ASSERT_TRUE(press("GoToLoadout"));
    const PlayerData::Record saved = runner.savedRecord();
    ASSERT_EQ(saved.highscores.size(), c.scores.size() + 1);
    EXPECT_EQ(saved.highscores[c.savedAt].name, "Robin");
    EXPECT_EQ(saved.previousName, "Robin");
}

INSTANTIATE_TEST_SUITE_P(
    Places, SmallBoard,
    ::testing::Values(BoardCase{"FirstScore", {}, {{"1", ""}}, 0},
                      BoardCase{
                          "BetweenTwo", {{"Ann", 100000}, {"Bob", 1}}, {{"1", "Ann"}, {"2", ""}, {"3", "Bob"}}, 1},
                      BoardCase{"BelowTheRowsShown",
                                {{"Ann", 50000}, {"Bob", 40000}, {"Cy", 30000}, {"Di", 20000}, {"Ed", 10000}},
                                {{"1", "Ann"}, {"2", "Bob"}, {"3", "Cy"}, {"6", ""}},
                                5}),
    [](const ::testing::TestParamInfo<BoardCase>& info) { return std::string(info.param.what); });

TEST_F(GameOverStateTest, TheLoadoutGetsTheCameraBackAndTheNextRunTakesItTheSameWay) {
    open();
    Transform& camera = find<Camera>()->transform();
    const Vec3 menuView = camera.position();
    Vec3 behindRunner{0.0f};
    runToGameOver([&] {
        ASSERT_EQ(camera.parent(), &controller->transform());
        behindRunner = camera.localPosition();
        EXPECT_GT(glm::distance(camera.position(), menuView), 5.0f) << "the camera went down the track";
    });
    ASSERT_TRUE(press("GoToLoadout"));
    EXPECT_EQ(camera.parent(), nullptr);
    EXPECT_LT(glm::distance(camera.position(), menuView), 1e-4f) << "the camera stayed down the track";
    for (int i = 0; i < 300 && !loadout->runButton->interactable; ++i) step();
    toRun();
    ASSERT_EQ(camera.parent(), &controller->transform());
    EXPECT_LT(glm::distance(camera.localPosition(), behindRunner), 1e-4f)
        << "the second run's camera is not where the first one's was";
}

TEST_F(GameOverStateTest, ACompleteMissionOpensThePopupAndTheFullBoardPlacesThePlayer) {
    open([](PlayerData& d) {
        d.missions.resize(1);
        d.highscores = {{"Bea", 1000000}};
    });
    runToGameOver([this] { data().missions[0]->progress = data().missions[0]->max; });
    ASSERT_TRUE(over->missionPopup->object().activeSelf());
    int rows = 0;
    int empty = 0;
    for (Transform* t : over->missionPopup->missionPlace->transform().children()) {
        if (t->object().destroyPending()) continue;
        rows += t->object().getComponent<MissionEntry>() ? 1 : 0;
        empty += t->object().getComponent<AdsForMission>() ? 1 : 0;
    }
    EXPECT_EQ(rows, static_cast<int>(data().missions.size()));
    EXPECT_EQ(rows + empty, 3);

    nameField().setText("Cy");
    ASSERT_TRUE(press("OpenLeaderboard"));
    Leaderboard& full = *over->fullLeaderboard;
    EXPECT_TRUE(full.object().activeSelf());
    EXPECT_TRUE(full.displayPlayer);
    EXPECT_FALSE(full.forcePlayerDisplay);
    EXPECT_EQ(full.playerEntry->playerName->text(), "Cy");
    EXPECT_EQ(full.playerEntry->number->text(), "2") << "behind the one better score";
    EXPECT_TRUE(full.playerEntry->object().activeSelf());
}

}  // namespace
}  // namespace ju::runner
