/*
 * Drives a run from its countdown to death, the second chance and the way out. Enter prepares the
 * screen and calls StartGame; Tick then watches the lives, passes over the power-ups and refreshes
 * the display. At zero lives a sequence sets m_Finished, waits, and leads to the game-over state
 * or, on a first death, to a popup that can sell one more life and call StartGame again. The rerun
 * flag in the track manager tells the two kinds of start apart. Pausing freezes time and audio and
 * remembers whether the track was moving.
 */
#include "runner/states/game_state.h"

#include <cmath>
#include <cstdio>

#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/field.h"
#include "platform/object.h"
#include "platform/particles.h"
#include "platform/render_settings.h"
#include "platform/ui.h"
#include "runner/data/character.h"
#include "runner/data/player_data.h"
#include "runner/run/character_collider.h"
#include "runner/run/character_input_controller.h"
#include "runner/run/consumable.h"
#include "runner/run/music_player.h"
#include "runner/run/track_manager.h"
#include "runner/states/game_manager.h"
#include "runner/ui/powerup_icon.h"

namespace ju::runner {

namespace {

// Looked up once, so setting the value later needs no name.
const int32_t k_BlinkingValueId = RenderSettings::propertyToID("_BlinkingValue");

constexpr Vec4 k_HeartOn{1.0f, 1.0f, 1.0f, 1.0f};
// Black with full alpha: a lost heart is darkened, not hidden.
constexpr Vec4 k_HeartOff{0.0f, 0.0f, 0.0f, 1.0f};

/// sets the label's text only when it changes (a label's every change is reported)
void show(Label* label, const char* text) {
    if (label && label->text() != text) label->setText(text);
}

void showInt(Label* label, long value) {
    // Room enough for a 64-bit long: at most 20 characters with the sign, plus the terminator.
    char text[24];
    std::snprintf(text, sizeof text, "%ld", value);
    show(label, text);
}

}  // namespace

void GameState::visitFields(FieldVisitor& v) {
    // The base lists `manager`, which would otherwise be missing from this state's fields.
    AState::visitFields(v);
    JU_FIELD(v, canvas);
    JU_FIELD(v, trackManager);
    JU_FIELD(v, gameTheme);
    JU_FIELD(v, coinText);
    JU_FIELD(v, premiumText);
    JU_FIELD(v, scoreText);
    JU_FIELD(v, distanceText);
    JU_FIELD(v, multiplierText);
    JU_FIELD(v, countdownText);
    JU_FIELD(v, powerupZone);
    JU_FIELD(v, lifeRectTransform);
    JU_FIELD(v, pauseMenu);
    JU_FIELD(v, wholeUI);
    JU_FIELD(v, pauseButton);
    JU_FIELD(v, inventoryIcon);
    JU_FIELD(v, gameOverPopup);
    JU_FIELD(v, premiumForLifeButton);
    JU_FIELD(v, adsForLifeButton);
    JU_FIELD(v, premiumCurrencyOwned);
    JU_FIELD(v, PowerupIconTemplate);
    JU_FIELD(v, m_Finished);
    JU_FIELD(v, m_TimeSinceStart);
    JU_FIELD(v, m_WasMoving);
    JU_FIELD(v, m_GameoverSelectionDone);
}

// Needs trackManager and its characterController to be set; ClearPowerup tests both before calling
// it.
CharacterInputController& GameState::runner() const { return *trackManager->characterController; }

// ---------------------------------------------------------------- focus

void GameState::onActivate() { engine().app().addFocusListener(this); }

// The app was given a pointer to this state, so it is taken back when the state is disabled.
void GameState::onDeactivate() { engine().app().removeFocusListener(this); }

void GameState::onFocusChanged(bool focused) {
    // Only the run has anything to pause: a pause from another screen would set the time scale
    // to 0 with no resume button anywhere, and the next run's countdown would never end.
    if (!focused && manager && manager->topState() == this) Pause();
}

// ---------------------------------------------------------------- state

void GameState::Enter(AState*) {
    m_CountdownRectTransform = &countdownText->object();
    // Starts with every slot null, so a scene with fewer hearts than k_MaxLives leaves empty
    // slots, which UpdateUI skips.
    m_LifeHearts.assign(k_MaxLives, nullptr);
    const auto& hearts = lifeRectTransform->transform().children();
    for (size_t i = 0; i < m_LifeHearts.size() && i < hearts.size(); ++i)
        m_LifeHearts[i] = hearts[i]->object().getComponent<Image>();

    MusicPlayer::PlayOnStemZero(engine(), gameTheme);
    m_AdsInitialised = false;
    // Reset here and not in StartGame: a second wind goes through StartGame alone, so the choice
    // stays used up until the state is entered again.
    m_GameoverSelectionDone = false;
    m_PowerupIcons.reserve(static_cast<size_t>(ConsumableType::MAX_COUNT));
    m_PowerupPass.reserve();
    StartGame();
}

void GameState::StartGame() {
    canvas->setActive(true);
    pauseMenu->setActive(false);
    wholeUI->setActive(true);
    pauseButton->object().setActive(true);
    gameOverPopup->setActive(false);

    // A second wind keeps the elapsed time and the single life SecondWind has just set; any other
    // start resets both.
    if (!trackManager->isRerun()) {
        m_TimeSinceStart = 0.0f;
        runner().setCurrentLife(runner().maxLife);
    }
    // The modifier is called before the track begins, with lives and time already set.
    currentModifier->OnRunStart(*this);
    trackManager->Begin();

    // Lets Tick work again after a death.
    m_Finished = false;
    // Forgets the icons without destroying them; destroying is the job of ClearPowerup.
    m_PowerupIcons.clear();
}

void GameState::Exit(AState*) {
    canvas->setActive(false);
    ClearPowerup();
}

// Can run twice for one death, from the popup and again from Exit. The second call finds the list
// empty and just stops the sound source again.
void GameState::ClearPowerup() {
    for (PowerupIcon* icon : m_PowerupIcons)
        if (icon && !icon->object().destroyPending()) icon->object().destroy();
    if (trackManager && trackManager->characterController && runner().powerupSource) runner().powerupSource->stop();
    m_PowerupIcons.clear();
}

void GameState::Tick() {
    // From death until the next StartGame the run's clock, power-ups and labels stand still.
    if (m_Finished) {
        adsForLifeButton->setActive(false);
        return;
    }
    m_TimeSinceStart += engine().time().deltaTime();
    CharacterInputController& controller = runner();

    if (controller.currentLife() <= 0) {
        pauseButton->object().setActive(false);
        controller.CleanConsumable();
        // The icons stay up until the popup; the power-ups they showed are gone this frame.
        for (PowerupIcon* icon : m_PowerupIcons) icon->linkedConsumable = nullptr;
        if (controller.character && controller.character->animator)
            controller.character->animator->setBool("Dead", true);
        if (controller.characterCollider && controller.characterCollider->koParticle)
            controller.characterCollider->koParticle->object().setActive(true);
        // The sequence sets m_Finished, so later Ticks return at the top and death is handled
        // once. The rest of this Tick still runs, which lets UpdateUI darken the last heart.
        startSequence("WaitForGameOver", WaitForGameOver());
    }

    // This state goes along as the receiver: running() and ended() keep the icons in step with the
    // power-ups.
    m_PowerupPass.run(controller, *this);

    UpdateUI();
    // Comes after UpdateUI, so a change the modifier makes to lives or score shows on the next
    // frame.
    currentModifier->OnRunTick(*this);
}

PowerupIcon* GameState::iconOf(const Consumable& consumable) const {
    // Matches by address, not by type. An icon whose link was cleared at death matches nothing.
    for (PowerupIcon* icon : m_PowerupIcons)
        if (icon->linkedConsumable == &consumable) return icon;
    return nullptr;
}

void GameState::running(Consumable& consumable) {
    // a power-up's first frame: its icon joins the others
    if (iconOf(consumable) || !PowerupIconTemplate) return;
    // Made inactive so that the link and the parent are set before the icon is switched on.
    Object& copy = engine().instantiateInactive(*PowerupIconTemplate);
    auto* made = copy.getComponent<PowerupIcon>();
    made->linkedConsumable = &consumable;
    copy.transform().setParent(&powerupZone->transform(), false);
    copy.setActive(true);
    m_PowerupIcons.push_back(made);
}

void GameState::ended(Consumable& consumable) {
    if (PowerupIcon* icon = iconOf(consumable)) {
        icon->object().destroy();
        // Removes the pointer from the list, or iconOf and ClearPowerup would go on using a
        // destroyed icon.
        std::erase(m_PowerupIcons, icon);
    }
}

// Runs every frame, so texts, heart colours and the inventory sprite are compared first and
// written only when they differ.
void GameState::UpdateUI() {
    CharacterInputController& controller = runner();
    showInt(coinText, controller.coins());
    showInt(premiumText, controller.premium());

    for (int i = 0; i < static_cast<int>(m_LifeHearts.size()); ++i) {
        Image* heart = m_LifeHearts[static_cast<size_t>(i)];
        if (!heart) continue;
        // With 2 lives, hearts 0 and 1 are lit and the rest are dark; at 0 all are dark.
        const Vec4& tint = i < controller.currentLife() ? k_HeartOn : k_HeartOff;
        if (heart->color() != tint) heart->setColor(tint);
    }

    showInt(scoreText, trackManager->score());
    char text[32];
    std::snprintf(text, sizeof text, "x %d", trackManager->multiplier());
    show(multiplierText, text);
    // Whole metres, rounded down: 123.9 shows as "123m".
    std::snprintf(text, sizeof text, "%ldm", static_cast<long>(std::floor(trackManager->worldDistance())));
    show(distanceText, text);

    const float timeToStart = trackManager->timeToStart();
    // At 2.3 seconds the label shows 3 at scale 2 - 2.3 + 1 = 0.7; at exactly 2 it shows 2 at full
    // size. A negative time means the countdown is over.
    if (timeToStart >= 0.0f) {
        m_CountdownRectTransform->setActive(true);
        showInt(countdownText, static_cast<long>(std::ceil(timeToStart)));
        // Each number grows from nothing to full size over its second.
        const float scale = std::floor(timeToStart) - timeToStart + 1.0f;
        m_CountdownRectTransform->transform().setLocalScale(Vec3(scale));
    } else {
        // Hidden by scale; the object itself stays active.
        m_CountdownRectTransform->transform().setLocalScale(Vec3(0.0f));
    }

    // The icon's parent is what gets shown or hidden, so the whole slot disappears when nothing is
    // held.
    Object* held = inventoryIcon->object().parent();
    if (controller.inventory) {
        if (held) held->setActive(true);
        if (inventoryIcon->sprite != controller.inventory->icon) inventoryIcon->sprite = controller.inventory->icon;
    } else if (held) {
        held->setActive(false);
    }
}

// ---------------------------------------------------------------- death and the second chance

Sequence GameState::WaitForGameOver() {
    // Set before the wait: it stops Tick from starting this sequence again and makes Pause do
    // nothing while the death plays out.
    m_Finished = true;
    trackManager->StopMove();
    engine().service<RenderSettings>().setGlobalFloat(k_BlinkingValueId, 0.0f);
    co_await wait(k_DeathWait);
    if (!currentModifier->OnRunEnd(*this)) co_return;  // the modifier has taken the run over
    // A rerun has already had its second chance, so it goes straight to the game-over state
    // without the popup.
    if (trackManager->isRerun())
        manager->SwitchState(states::k_gameOver);
    else
        OpenGameOverPopup();
}

void GameState::OpenGameOverPopup() {
    const int32_t premium = PlayerData::instance(engine()).premium;
    // Decided once, when the popup opens; PremiumForLife checks the balance again on the click.
    premiumForLifeButton->interactable = premium >= k_PremiumForLife;
    showInt(premiumCurrencyOwned, premium);
    ClearPowerup();
    gameOverPopup->setActive(true);
}

void GameState::PremiumForLife() {
    // Shared with ShowRewardedAd, so just one of the two choices counts, and a double click pays
    // once.
    if (m_GameoverSelectionDone) return;
    PlayerData& data = PlayerData::instance(engine());
    // The button is off below the price; a click that reaches here anyway buys nothing.
    if (data.premium < k_PremiumForLife) return;
    m_GameoverSelectionDone = true;
    data.premium -= k_PremiumForLife;
    CharacterInputController& controller = runner();
    // The run keeps its own premium count, which may be smaller than the price. Were the price 3
    // with 1 held in the run, min would take 1 and leave 0, not -2.
    controller.setPremium(controller.premium() - std::min(k_PremiumForLife, controller.premium()));
    SecondWind();
}

// The life and the flag must be set before StartGame, which reads the flag and would otherwise
// restore full lives and reset the time.
void GameState::SecondWind() {
    runner().setCurrentLife(1);
    trackManager->setRerun(true);
    StartGame();
}

void GameState::ShowRewardedAd() {
    if (m_GameoverSelectionDone) return;
    m_GameoverSelectionDone = true;
    GameOver();
}

// SwitchState calls this state's Exit first, so the canvas is hidden and the icons are gone before
// the game-over screen is entered.
void GameState::GameOver() { manager->SwitchState(states::k_gameOver); }

// ---------------------------------------------------------------- pause

void GameState::Pause() {
    auto& audio = engine().service<AudioSystem>();
    // Paused audio doubles as the sign that the run is already paused. Without this test a second
    // call, such as losing focus with the menu open, would find the track stopped and overwrite
    // m_WasMoving with false.
    if (m_Finished || audio.paused()) return;
    audio.setPaused(true);
    engine().time().setTimeScale(0.0f);
    pauseButton->object().setActive(false);
    pauseMenu->setActive(true);
    wholeUI->setActive(false);
    // Must be read before StopMove.
    m_WasMoving = trackManager->isMoving();
    trackManager->StopMove();
}

void GameState::Resume() {
    engine().time().setTimeScale(1.0f);
    pauseButton->object().setActive(true);
    pauseMenu->setActive(false);
    wholeUI->setActive(true);
    // A run paused while the track stood still, as in the countdown, is not set moving by
    // resuming.
    if (m_WasMoving) trackManager->StartMove(false);
    engine().service<AudioSystem>().setPaused(false);
}

void GameState::QuitToLoadout() {
    // Undoes what Pause did to time and audio, which would otherwise stay frozen on the loadout
    // screen.
    engine().time().setTimeScale(1.0f);
    engine().service<AudioSystem>().setPaused(false);
    trackManager->End();
    // Without this the next run would count as a second wind and start without its lives reset.
    trackManager->setRerun(false);
    PlayerData::instance(engine()).Save();
    // Goes past the game-over state, so its Exit does not record a score for this run.
    manager->SwitchState(states::k_loadout);
}

}  // namespace ju::runner
