#pragma once
// What a player reads of the runner, typed, for whoever plays it from outside it: which screen
// is up, what the loadout says when it cannot start a run, whether the run is on and whether its
// runner is down, the track and the runner to steer by, and what a run came to, as the game
// over shows it. A view looks the runner up where it is made and is not kept: the scene it looks
// at may change between frames.

#include <string>

namespace ju {
class Engine;
}

namespace ju::runner {

class CharacterInputController;
class GameManager;
class TrackManager;

/// What a run came to.
struct RunOutcome {
    double distance = 0.0;  ///< run along the track (units)
    long score = 0;
    long coins = 0;
    std::string obstacleKind;  ///< the kind of obstacle the runner hit last; empty when none
};

class RunView {
public:
    explicit RunView(Engine& engine);

    /// the loadout is the screen on top
    bool onLoadout() const;
    /// a run is the screen on top: counting down, running, or with its runner down
    bool onRun() const;
    /// the game over is the screen on top
    bool onGameOver() const;
    /// what the loadout on top says when it cannot start a run; empty when it can, or when the
    /// loadout is not on top
    std::string loadoutProblem() const;

    /// the runner's screens have a run to show (the game manager holds its state)
    bool hasRun() const;
    /// the run is over: its runner is down (false without a run)
    bool runOver() const;
    /// the track moves: the countdown is over and the runner is not down
    bool trackMoving() const;

    /// the track and the runner to steer by; nullptr while the runner's scene is not loaded
    TrackManager* track() const { return m_track; }
    CharacterInputController* runner() const;

    /// what the run came to so far (nothing without a track)
    RunOutcome outcome() const;

private:
    /// the name of the state on top, empty when there is none
    std::string topState() const;

    GameManager* m_manager;
    TrackManager* m_track;
};

}  // namespace ju::runner
