/*
 * Answers questions about the runner by asking two objects: the game manager for the screen states
 * and the track manager for the run's figures. Both are looked up once in the constructor and
 * either may be null, in which case a query falls back to false, zero, null or an empty string.
 * The answers are read anew on each call, so two calls can differ when the state changes between
 * them.
 */
#include "runner/states/run_view.h"

#include "runner/run/character_collider.h"
#include "runner/run/character_input_controller.h"
#include "runner/run/track_manager.h"
#include "runner/states/a_state.h"
#include "runner/states/game_manager.h"
#include "runner/states/game_state.h"
#include "runner/states/loadout_state.h"
#include "runner/states/state_names.h"

namespace ju::runner {

RunView::RunView(Engine& engine) : m_manager(GameManager::instance(engine)), m_track(TrackManager::instance(engine)) {}

std::string RunView::topState() const {
    return m_manager && m_manager->topState() ? m_manager->topState()->GetName() : std::string();
}

bool RunView::onLoadout() const { return topState() == states::k_loadout; }

bool RunView::onRun() const { return topState() == states::k_game; }

bool RunView::onGameOver() const { return topState() == states::k_gameOver; }

std::string RunView::loadoutProblem() const {
    const auto* loadout =
        m_manager ? dynamic_cast<const LoadoutState*>(m_manager->FindState(states::k_loadout)) : nullptr;
    // The state is found by name wherever it stands, so onLoadout() is what silences it under
    // another screen.
    return loadout && onLoadout() ? loadout->contentError() : std::string();
}

bool RunView::hasRun() const {
    return m_manager && dynamic_cast<const GameState*>(m_manager->FindState(states::k_game));
}

bool RunView::runOver() const {
    // Unlike onRun(), this does not ask which state is on top.
    const auto* run = m_manager ? dynamic_cast<const GameState*>(m_manager->FindState(states::k_game)) : nullptr;
    return run && run->finished();
}

bool RunView::trackMoving() const { return m_track && m_track->isMoving(); }

CharacterInputController* RunView::runner() const { return m_track ? m_track->characterController : nullptr; }

RunOutcome RunView::outcome() const {
    RunOutcome outcome;
    const CharacterInputController* character = runner();
    outcome.distance = m_track ? m_track->worldDistance() : 0.0;
    outcome.score = m_track ? m_track->score() : 0;
    outcome.coins = character ? character->coins() : 0;
    if (character && character->characterCollider)
        outcome.obstacleKind = character->characterCollider->deathData().obstacleType;
    return outcome;
}

}  // namespace ju::runner
