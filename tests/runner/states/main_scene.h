#pragma once
// The runner's "main" scene, headless, on a save the test prepares: the state manager with the
// loadout, the run and the game over, the track and the runner as the game ships them. Helpers
// read like a player's actions: toRun(), waitForStart(), die(), press().

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/ui.h"
#include "runner/data/player_data.h"
#include "runner/run/character_input_controller.h"
#include "runner/run/track_manager.h"
#include "runner/runner_fixture.h"
#include "runner/states/a_state.h"
#include "runner/states/game_manager.h"
#include "runner/states/game_over_state.h"
#include "runner/states/game_state.h"
#include "runner/states/loadout_state.h"
#include "scenes/game_scenes.h"

namespace ju::runner::test {

class MainScene : public ::testing::Test {
protected:
    /// the save as `prepare` leaves it, then "main" until the run button can be pressed
    void open(const std::function<void(PlayerData&)>& prepare = [](PlayerData&) {}) {
        PlayerData& data = runner.playerData();
        prepare(data);
        data.Save();
        ju::scenes::registerRunnerScenes(runner.engine());
        runner.engine().loadScene("main");
        runner.engine().applyPendingSceneChanges();
        manager = find<GameManager>();
        loadout = find<LoadoutState>();
        game = find<GameState>();
        over = find<GameOverState>();
        track = find<TrackManager>();
        controller = track->characterController;
        for (int i = 0; i < 300 && !loadout->runButton->interactable; ++i) step();
        ASSERT_TRUE(loadout->runButton->interactable) << loadout->runButton->label()->text();
    }
    template <class T>
    T* find() {
        for (Object* o : runner.engine().allObjects())
            if (T* c = o->getComponent<T>()) return c;
        ADD_FAILURE() << "no " << T::k_className << " in the scene";
        return nullptr;
    }
    void step() { runner.world.step(); }
    void simulate(double seconds) { runner.world.simulate(seconds); }
    std::string top() const { return manager->topState() ? manager->topState()->GetName() : std::string(); }
    /// presses the button bound to that operation as a finger would: only an active,
    /// interactable one reacts
    bool press(const std::string& operation) {
        for (Object* o : runner.engine().allObjects()) {
            Button* b = o->getComponent<Button>();
            if (b && b->isActive() && b->interactable && b->boundTo(operation)) {
                b->click();
                return true;
            }
        }
        return false;
    }
    /// from the loadout into a run, through its countdown
    void toRun() {
        ASSERT_TRUE(press("StartGame"));
        ASSERT_EQ(top(), states::k_game);
        waitForStart();
    }
    void waitForStart() {
        for (int i = 0; i < 600 && !track->isMoving(); ++i) step();
        ASSERT_TRUE(track->isMoving());
    }
    /// the runner loses its last life; the frame sees it
    void die() {
        controller->setCurrentLife(0);
        step();
        ASSERT_TRUE(game->finished());
    }
    PlayerData& data() { return PlayerData::instance(runner.engine()); }

    RunnerWorld runner;
    GameManager* manager = nullptr;
    LoadoutState* loadout = nullptr;
    GameState* game = nullptr;
    GameOverState* over = nullptr;
    TrackManager* track = nullptr;
    CharacterInputController* controller = nullptr;
};

}  // namespace ju::runner::test
