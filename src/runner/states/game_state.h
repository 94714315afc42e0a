#pragma once
// The run itself, the runner mode's state "Game": the in-run interface (coins, premium, score,
// multiplier, distance, hearts, the start countdown, the held and the running power-ups), the
// start of the run on the track manager, the power-ups' per-frame pass, the runner's death and
// the second chance for premium currency, pause, resume and the way back to the loadout.
//
// Phases of a run: countdown (StartGame) -> running (the countdown is over) -> finished (the
// runner died; two seconds later) -> the second-chance popup, or "GameOver" when this run has
// had its second chance. Pause stops a running or counting-down run; a lost focus pauses only
// while this state is the top one.

#include <memory>
#include <string>
#include <vector>

#include "platform/app.h"
#include "platform/component.h"
#include "runner/powerups/powerup_pass.h"
#include "runner/run/modifier.h"
#include "runner/states/a_state.h"

namespace ju {
class Button;
class Image;
class Label;
class Object;
}  // namespace ju

namespace ju::runner {

class CharacterInputController;
class Consumable;
class PowerupIcon;

class GameState : public ComponentOf<GameState, AState>,
                  public ModifierHost,
                  public FocusListener,
                  private PowerupPass::Watcher {
public:
    static constexpr const char* k_className = "GameState";
    static constexpr int k_MaxLives = 3;
    /// premium currency a second chance costs
    static constexpr int k_PremiumForLife = 3;
    /// from the death to the popup or the game over (s)
    static constexpr double k_DeathWait = 2.0;

    // ---- editor-assigned ----
    /// the in-run interface; shown while the state is active
    Object* canvas = nullptr;
    TrackManager* trackManager = nullptr;
    /// music of the run (clip name)
    std::string gameTheme;
    Label* coinText = nullptr;
    Label* premiumText = nullptr;
    Label* scoreText = nullptr;
    Label* distanceText = nullptr;
    Label* multiplierText = nullptr;
    Label* countdownText = nullptr;
    /// parent of the running power-ups' icons
    Object* powerupZone = nullptr;
    /// its first three children carry the hearts' images
    Object* lifeRectTransform = nullptr;
    Object* pauseMenu = nullptr;
    /// the rest of the in-run interface
    Object* wholeUI = nullptr;
    Button* pauseButton = nullptr;
    /// the held power-up's picture; its parent shows only while one is held
    Image* inventoryIcon = nullptr;
    /// the second-chance popup
    Object* gameOverPopup = nullptr;
    /// buys the second chance
    Button* premiumForLifeButton = nullptr;
    Object* adsForLifeButton = nullptr;
    /// the player's premium currency, in the popup
    Label* premiumCurrencyOwned = nullptr;
    /// template of one running power-up's icon (a PowerupIcon)
    Object* PowerupIconTemplate = nullptr;

    /// the rules of this run; the loadout hands its choice over when the run starts
    std::shared_ptr<Modifier> currentModifier = std::make_shared<Modifier>();

    void visitFields(FieldVisitor& v) override;

    // ---- as a state ----
    void Enter(AState* from) override;
    void Exit(AState* to) override;
    void Tick() override;
    std::string GetName() const override { return std::string(states::k_game); }

    // ---- buttons ----
    void Pause();
    void Resume();
    /// ends the run and goes back to the loadout
    void QuitToLoadout() override;
    /// goes to the game-over screen
    void GameOver();
    /// pays 3 premium currency for a second chance
    void PremiumForLife();
    /// declines the second chance: the game-over screen
    void ShowRewardedAd();

    // ---- the run ----
    /// shows the interface and begins the run (or its second chance) on the track
    void StartGame();
    /// the run again from where it ended, with one life
    void SecondWind();
    /// shows the second-chance popup
    void OpenGameOverPopup();
    /// destroys the running power-ups' icons and stops the power-up sound
    void ClearPowerup();
    void UpdateUI();

    TrackManager& modifierTrackManager() override { return *trackManager; }

    // ---- what a tester reads ----
    bool finished() const { return m_Finished; }
    bool wasMoving() const { return m_WasMoving; }
    bool gameoverSelectionDone() const { return m_GameoverSelectionDone; }
    /// seconds of game time since the run started, a second chance included (s)
    float timeSinceStart() const { return m_TimeSinceStart; }
    const std::vector<PowerupIcon*>& powerupIcons() const { return m_PowerupIcons; }

    /// called by the engine when the state's object becomes active: it hears the focus
    void onActivate() override;
    void onDeactivate() override;
    /// called by the app when the focus changes: a lost focus pauses the run, only while this is
    /// the top state (the loadout and the game over have nothing to pause)
    void onFocusChanged(bool focused) override;

private:
    Sequence WaitForGameOver();
    CharacterInputController& runner() const;
    /// the icon showing that power-up, or nullptr
    PowerupIcon* iconOf(const Consumable& consumable) const;
    /// called by the power-up pass for a power-up still running: it gets an icon if it has none
    void running(Consumable& consumable) override;
    /// called by the power-up pass for a power-up that ended: its icon goes
    void ended(Consumable& consumable) override;

    bool m_Finished = false;
    float m_TimeSinceStart = 0.0f;
    std::vector<PowerupIcon*> m_PowerupIcons;
    std::vector<Image*> m_LifeHearts;
    Object* m_CountdownRectTransform = nullptr;
    bool m_WasMoving = false;
    bool m_GameoverSelectionDone = false;
    bool m_AdsInitialised = false;
    /// ticks the running power-ups; keeps its list so a frame allocates nothing
    PowerupPass m_PowerupPass;
};

}  // namespace ju::runner
