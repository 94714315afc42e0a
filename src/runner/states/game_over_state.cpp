/*
 * Shows the finished run's score and records it when the player moves on. Enter fills the small
 * board's player row, offering the last typed name; Exit reads the name back, inserts the score,
 * saves and ends the run. The buttons that lead to another state only set the rerun flag and
 * switch, so the recording happens in one place, Exit.
 */
#include "runner/states/game_over_state.h"

#include "platform/engine.h"
#include "platform/field.h"
#include "platform/object.h"
#include "platform/ui.h"
#include "runner/data/player_data.h"
#include "runner/run/music_player.h"
#include "runner/run/track_manager.h"
#include "runner/states/game_manager.h"
#include "runner/states/loadout_state.h"
#include "runner/ui/leaderboard.h"
#include "runner/ui/mission_ui.h"

namespace ju::runner {

void GameOverState::visitFields(FieldVisitor& v) {
    AState::visitFields(v);
    JU_FIELD(v, trackManager);
    JU_FIELD(v, canvas);
    JU_FIELD(v, missionPopup);
    JU_FIELD(v, gameOverTheme);
    JU_FIELD(v, miniLeaderboard);
    JU_FIELD(v, fullLeaderboard);
}

std::string GameOverState::typedName() const {
    // A missing row or field reads as empty text, which Exit treats like a field left blank.
    const HighscoreUI* row = miniLeaderboard->playerEntry;
    return row && row->inputName ? row->inputName->text() : std::string();
}

void GameOverState::Enter(AState*) {
    canvas->setActive(true);
    PlayerData& data = PlayerData::instance(engine());
    HighscoreUI* row = miniLeaderboard->playerEntry;
    if (row->inputName) row->inputName->setText(data.previousName);
    if (row->score) row->score->setText(std::to_string(trackManager->score()));
    miniLeaderboard->Populate();

    if (data.AnyMissionComplete())
        missionPopup->Open();
    else
        missionPopup->object().setActive(false);
    data.Save();

    MusicPlayer::PlayOnStemZero(engine(), gameOverTheme);
}

void GameOverState::Exit(AState*) {
    canvas->setActive(false);
    PlayerData& data = PlayerData::instance(engine());
    std::string name = typedName();
    if (name.empty()) {
        // An empty field records the score under the default name and keeps the last one typed.
        name = k_DefaultName;
        if (HighscoreUI* row = miniLeaderboard->playerEntry; row && row->inputName) row->inputName->setText(name);
    } else {
        data.previousName = name;
    }
    // The score is read from the track manager before End closes the run it belongs to.
    data.InsertScore(trackManager->score(), name);
    data.Save();
    trackManager->End();
}

void GameOverState::OpenLeaderboard() {
    fullLeaderboard->forcePlayerDisplay = false;
    fullLeaderboard->displayPlayer = true;
    // The run's score is not inserted until Exit, so the player's row is filled by hand here,
    // before the board opens.
    if (HighscoreUI* row = fullLeaderboard->playerEntry) {
        if (row->playerName) row->playerName->setText(typedName());
        if (row->score) row->score->setText(std::to_string(trackManager->score()));
    }
    fullLeaderboard->Open();
}

// The state stack is not touched: this state stays on top, and its Exit has not run while the shop
// is open.
void GameOverState::GoToStore() { engine().loadSceneAdditive(LoadoutState::k_ShopSceneName); }

void GameOverState::GoToLoadout() {
    trackManager->setRerun(false);
    manager->SwitchState(states::k_loadout);
}

void GameOverState::RunAgain() {
    // Cleared before the switch, because the run state reads the flag on entering: left set, it
    // would skip the reset of lives and time.
    trackManager->setRerun(false);
    manager->SwitchState(states::k_game);
}

}  // namespace ju::runner
