#pragma once
// The screen after a run, the runner mode's state "GameOver": the run's score on a small
// leaderboard with a field for the player's name, the missions popup when one is complete, and
// the ways on: another run, the loadout, the full leaderboard and the shop. Leaving the screen
// records the score under the typed name.

#include <string>

#include "platform/component.h"
#include "runner/states/a_state.h"

namespace ju {
class Object;
}

namespace ju::runner {

class Leaderboard;
class MissionUI;
class TrackManager;

class GameOverState : public ComponentOf<GameOverState, AState> {
public:
    static constexpr const char* k_className = "GameOverState";
    /// the name a score is recorded under when the field is left empty
    static constexpr const char* k_DefaultName = "Alley Tom";

    // ---- editor-assigned ----
    TrackManager* trackManager = nullptr;
    /// the game-over screen
    Object* canvas = nullptr;
    MissionUI* missionPopup = nullptr;
    /// music of the screen (clip name)
    std::string gameOverTheme;
    /// the small board whose player row carries the name field
    Leaderboard* miniLeaderboard = nullptr;
    Leaderboard* fullLeaderboard = nullptr;

    void visitFields(FieldVisitor& v) override;

    // ---- as a state ----
    void Enter(AState* from) override;
    void Exit(AState* to) override;
    void Tick() override {}
    std::string GetName() const override { return std::string(states::k_gameOver); }

    // ---- buttons ----
    /// the full leaderboard with the player's row placed by the run's score
    void OpenLeaderboard();
    /// opens the shop on top of this scene
    void GoToStore();
    void GoToLoadout();
    void RunAgain();

private:
    /// the name typed into the mini leaderboard's player row
    std::string typedName() const;
};

}  // namespace ju::runner
