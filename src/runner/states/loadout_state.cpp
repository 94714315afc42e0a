/*
 * Runs the menu shown before a run: it displays what the player owns, keeps the choices as indexes
 * in PlayerData, and hands the result to the run. Entering it resets the run button and starts two
 * sequences, which wait for the character and theme catalogues and then fill the displays. The
 * arrow methods change an index and rebuild only the display concerned. The button check goes
 * through the same look-ups as those sequences, so a missing entry is replaced or reported in one
 * way for both. Leaving stops the sequences before the model goes, and when the next state is a
 * GameState gives it the rules and the chosen power-up.
 */
#include "runner/states/loadout_state.h"

#include "platform/engine.h"
#include "platform/field.h"
#include "platform/object.h"
#include "platform/render_settings.h"
#include "platform/ui.h"
#include "platform/view.h"
#include "runner/content/asset_bundles_database_handler.h"
#include "runner/data/character.h"
#include "runner/data/character_database.h"
#include "runner/data/player_data.h"
#include "runner/run/character_input_controller.h"
#include "runner/run/consumable_database.h"
#include "runner/run/modifier.h"
#include "runner/run/music_player.h"
#include "runner/run/theme_data.h"
#include "runner/run/theme_database.h"
#include "runner/run/track_manager.h"
#include "runner/states/game_manager.h"
#include "runner/states/game_state.h"
#include "runner/states/helpers.h"
#include "runner/ui/leaderboard.h"
#include "runner/ui/mission_ui.h"

namespace ju::runner {

namespace {

/// the index stepped by `dir` through `count` entries, wrapping at both ends
int32_t wrapStep(int32_t index, int dir, size_t count) {
    // A step past either end lands on the opposite end. With 3 entries, 2 stepped by +1 gives 3
    // and so 0, while 0 stepped by -1 gives -1 and so 2. With no entries the result is 0 or -1,
    // and ownedName turns both into "".
    const int32_t next = index + dir;
    if (next >= static_cast<int32_t>(count)) return 0;
    if (next < 0) return static_cast<int32_t>(count) - 1;
    return next;
}

// A type without an entry counts as 0, and asking for it adds no entry, which matters because
// PopulatePowerup tests whether the map is empty.
int32_t heldCount(const PlayerData& data, ConsumableType type) {
    auto it = data.consumables.find(type);
    return it == data.consumables.end() ? 0 : it->second;
}

/// the name at `index` of the owned list, or "" when the index is outside it
std::string ownedName(const std::vector<std::string>& owned, int32_t index) {
    // An index left outside the list gives "" instead of a bad read; findCharacter and findTheme
    // take "" as nothing to look up and go on to their fallback.
    return index >= 0 && index < static_cast<int32_t>(owned.size()) ? owned[static_cast<size_t>(index)] : std::string();
}

/// the index of the first owned name that `known` finds in its catalogue, or -1 for none
template <class Known>
int32_t firstKnown(const std::vector<std::string>& owned, Known known) {
    // The owned order decides which entry stands in. The callers' `known` returns a pointer, so a
    // null result counts as unknown.
    for (size_t i = 0; i < owned.size(); ++i)
        if (known(owned[i])) return static_cast<int32_t>(i);
    return -1;
}

}  // namespace

void LoadoutState::visitFields(FieldVisitor& v) {
    AState::visitFields(v);
    JU_FIELD(v, inventoryCanvas);
    JU_FIELD(v, charNameDisplay);
    JU_FIELD(v, charSelect);
    JU_FIELD(v, charPosition);
    JU_FIELD(v, themeNameDisplay);
    JU_FIELD(v, themeSelect);
    JU_FIELD(v, themeIcon);
    JU_FIELD(v, powerupSelect);
    JU_FIELD(v, powerupIcon);
    JU_FIELD(v, powerupCount);
    JU_FIELD(v, noItemIcon);
    JU_FIELD(v, accessoriesSelector);
    JU_FIELD(v, accesoryNameDisplay);
    JU_FIELD(v, accessoryIconDisplay);
    JU_FIELD(v, leaderboard);
    JU_FIELD(v, missionPopup);
    JU_FIELD(v, runButton);
    JU_FIELD(v, skyMeshFilter);
    JU_FIELD(v, UIGroundFilter);
    JU_FIELD(v, menuTheme);
    // The current choices are visited along with the editor's fields. m_ContentError and
    // m_CurrentModifier are not, and Enter prepares both: it clears the first and creates the
    // second when it is null.
    JU_FIELD(v, m_PowerupToUse);
    JU_FIELD(v, m_UsedPowerupIndex);
    JU_FIELD(v, m_Character);
    JU_FIELD(v, m_OwnedAccesories);
    JU_FIELD(v, m_UsedAccessory);
    JU_FIELD(v, m_IsLoadingCharacter);
}

// ---------------------------------------------------------------- state

void LoadoutState::Enter(AState*) {
    inventoryCanvas->setActive(true);
    missionPopup->object().setActive(false);
    charNameDisplay->setText("");
    themeNameDisplay->setText("");
    if (skyMeshFilter) skyMeshFilter->object().setActive(true);
    if (UIGroundFilter) UIGroundFilter->object().setActive(true);
    engine().service<RenderSettings>().setGlobalFloat("_BlinkingValue", 0.0f);
    MusicPlayer::PlayOnStemZero(engine(), menuTheme);
    if (!m_CurrentModifier) m_CurrentModifier = std::make_shared<Modifier>();

    // The error must be cleared before the check, because updateRunButton looks no further while
    // one is set. When both catalogues are already in, this call can enable the button at once.
    runButton->interactable = false;
    m_ContentError.clear();
    updateRunButton();

    const PlayerData& data = PlayerData::instance(engine());
    // The choice outlives a visit to this screen, so the last item of that type may be gone by
    // now. It has to be dropped before Refresh draws the chooser.
    if (m_PowerupToUse != ConsumableType::NONE && heldCount(data, m_PowerupToUse) <= 0)
        m_PowerupToUse = ConsumableType::NONE;
    Refresh();
}

void LoadoutState::Exit(AState* to) {
    missionPopup->object().setActive(false);
    inventoryCanvas->setActive(false);
    if (skyMeshFilter) skyMeshFilter->object().setActive(false);
    if (UIGroundFilter) UIGroundFilter->object().setActive(false);
    // A model still being put on the pedestal is dropped with the one standing there.
    stopSequence("PopulateCharacters");
    stopSequence("PopulateTheme");
    // A stopped sequence never reaches its own reset of this flag, and with the flag still set the
    // next PopulateCharacters would return before building a model.
    m_IsLoadingCharacter = false;
    if (m_Character) {
        m_Character->destroy();
        m_Character = nullptr;
    }

    // The cast gives null for no next state or for one that is not a GameState; the rules and the
    // power-up then stay here for a later start.
    auto* run = dynamic_cast<GameState*>(to);
    if (!run) return;
    run->currentModifier = m_CurrentModifier ? m_CurrentModifier : std::make_shared<Modifier>();
    // The run now shares ownership of the chosen rules. A new Modifier takes their place here, so
    // they do not carry over into the run after this one.
    m_CurrentModifier = std::make_shared<Modifier>();
    if (m_PowerupToUse == ConsumableType::NONE) return;
    // Only a power-up the catalogue has is taken from the player: one it lacks stays owned.
    Consumable* source = ConsumableDatabase::GetConsumbale(engine(), m_PowerupToUse);
    if (!source) {
        engine().log().warning("Loadout: the chosen power-up is not in the catalogue; the run starts without it",
                               &object());
        return;
    }
    // Without a runner there is nobody to hold the item, so this check comes before Consume and
    // the player is not charged for it.
    CharacterInputController* runner = run->trackManager ? run->trackManager->characterController : nullptr;
    if (!runner) return;
    PlayerData::instance(engine()).Consume(m_PowerupToUse);
    // The runner gets a copy of the catalogue's object, created inactive, and the catalogue's own
    // object stays as the template for later runs.
    Object& held = engine().instantiateInactive(source->object());
    runner->inventory = held.getComponent<Consumable>();
}

void LoadoutState::Tick() {
    if (!runButton->interactable) updateRunButton();
    // Scaling by the frame time keeps the turn independent of the frame rate: at 45 degrees per
    // second a 0.02 s frame turns the model 0.9 degrees, and a full turn takes 8 seconds.
    if (m_Character)
        m_Character->transform().rotate(Vec3(0.0f, k_CharacterRotationSpeed * engine().time().deltaTime(), 0.0f));
    const PlayerData& data = PlayerData::instance(engine());
    // Tested on each tick, so the arrows follow the owned lists when these change while the screen
    // is open.
    charSelect->setActive(data.characters.size() > 1);
    themeSelect->setActive(data.themes.size() > 1);
}

void LoadoutState::onLateFrame() {
    if (manager && manager->topState() == this && !runButton->interactable) updateRunButton();
}

void LoadoutState::updateRunButton() {
    if (m_ContentError.empty()) {
        // A catalogue that failed has said why in the log; the button says that it cannot start.
        const std::string failure = !CharacterDatabase::failure(engine()).empty() ? CharacterDatabase::failure(engine())
                                                                                  : ThemeDatabase::failure(engine());
        // The character catalogue's failure is taken first; the theme catalogue's is read only
        // when there is none. The label chosen here also serves as the stored error, which keeps
        // the button disabled until the next Enter.
        if (failure == AssetBundlesDatabaseHandler::k_NoContent)
            m_ContentError = k_ContentMissingLabel;
        else if (!failure.empty())
            m_ContentError = k_ContentFailedLabel;
    }
    Label* label = runButton->label();
    if (!m_ContentError.empty()) {
        runButton->interactable = false;
        if (label && label->text() != m_ContentError) label->setText(m_ContentError);
        return;
    }
    // The run can start as soon as both catalogues are in, before the model is on the pedestal:
    // what it needs is that the catalogues have the character and the theme it will run with
    // (the chosen ones, or the first owned standing in). A look-up here settles that in this
    // frame; the character's own look-up only retries once a second.
    Character* character = nullptr;
    ThemeData* theme = nullptr;
    const bool ready = CharacterDatabase::loaded(engine()) && ThemeDatabase::loaded(engine()) &&
                       findCharacter(character) == Lookup::Found && findTheme(theme) == Lookup::Found;
    if (!m_ContentError.empty()) return;  // a look-up has just failed and said so on the button
    runButton->interactable = ready;
    const char* text = ready ? k_RunLabel : k_LoadingLabel;
    if (label && label->text() != text) label->setText(text);
}

// Records why no run can start. The first error stays on the button, and a different later one is
// only logged. The error is stored before updateRunButton is called because that method may itself
// be the caller, through a look-up: the inner call then sees the error, disables the button and
// returns without looking up again.
void LoadoutState::failContent(std::string message) {
    // The run button's check and the screen's own look-ups find the same gap: say it once.
    if (message == m_ContentError) return;
    engine().log().error("Loadout: " + message, &object());
    if (m_ContentError.empty()) m_ContentError = std::move(message);
    updateRunButton();
}

// The power-up display is redone at once, while the other two are sequences because their
// catalogues may still be loading. Exit stops them by these same names, so the names must match.
void LoadoutState::Refresh() {
    PopulatePowerup();
    startSequence("PopulateCharacters", PopulateCharacters());
    startSequence("PopulateTheme", PopulateTheme());
}

// ---------------------------------------------------------------- power-ups

void LoadoutState::PopulatePowerup() {
    powerupIcon->object().setActive(true);
    const PlayerData& data = PlayerData::instance(engine());
    // This tests for entries, not counts: a type listed with a count of 0 still shows the chooser.
    if (data.consumables.empty()) {
        powerupSelect->setActive(false);
        return;
    }
    powerupSelect->setActive(true);
    if (const Consumable* c = ConsumableDatabase::GetConsumbale(engine(), m_PowerupToUse)) {
        powerupIcon->sprite = c->icon;
        powerupCount->setText(std::to_string(heldCount(data, m_PowerupToUse)));
    } else {
        powerupIcon->sprite = noItemIcon;
        powerupCount->setText("");
    }
}

// Walks the type numbers in a ring and skips types the player holds none of. Index 0 is accepted
// without a count, which ends the loop even when nothing is held. If only type 2 is held, +1 from
// 0 passes 1 and stops at 2, and the next +1 runs through the rest back to 0. The step must not be
// 0, or the index would never move.
void LoadoutState::ChangeConsumable(int dir) {
    const PlayerData& data = PlayerData::instance(engine());
    constexpr int32_t k_Last = static_cast<int32_t>(ConsumableType::MAX_COUNT) - 1;
    do {
        m_UsedPowerupIndex += dir;
        if (m_UsedPowerupIndex > k_Last) m_UsedPowerupIndex = 0;
        if (m_UsedPowerupIndex < 0) m_UsedPowerupIndex = k_Last;
    } while (m_UsedPowerupIndex != 0 && heldCount(data, static_cast<ConsumableType>(m_UsedPowerupIndex)) <= 0);
    m_PowerupToUse = static_cast<ConsumableType>(m_UsedPowerupIndex);
    PopulatePowerup();
}

// ---------------------------------------------------------------- character

LoadoutState::Lookup LoadoutState::findCharacter(Character*& found) {
    // The name is looked up before asking whether the catalogue is complete, so an entry that is
    // already available is found without waiting for the rest. Only a complete catalogue can lead
    // to the fallback or to Missing.
    PlayerData& data = PlayerData::instance(engine());
    const std::string name = ownedName(data.characters, data.usedCharacter);
    found = name.empty() ? nullptr : CharacterDatabase::GetCharacter(engine(), name);
    if (found) return Lookup::Found;
    if (!CharacterDatabase::loaded(engine())) return Lookup::Waiting;
    // The catalogue is complete and lacks it: the first owned character it knows stands in.
    const int32_t index =
        firstKnown(data.characters, [&](const std::string& n) { return CharacterDatabase::GetCharacter(engine(), n); });
    if (index < 0) {
        failContent("the character '" + (name.empty() ? ownedName(data.characters, 0) : name) +
                    "' is not in the catalogue");
        return Lookup::Missing;
    }
    const std::string first = ownedName(data.characters, index);
    Character* fallback = CharacterDatabase::GetCharacter(engine(), first);
    engine().log().warning("Loadout: the character '" + name + "' is not in the catalogue; showing '" + first + "'",
                           &object());
    data.usedCharacter = index;
    found = fallback;
    return Lookup::Found;
}

Sequence LoadoutState::PopulateCharacters() {
    PlayerData& data = PlayerData::instance(engine());
    accessoriesSelector->setActive(false);
    // An accessory index means something only for one character's list, so a rebuild starts again
    // from -1, no accessory.
    data.usedAccessory = -1;
    m_UsedAccessory = -1;
    if (m_IsLoadingCharacter) co_return;
    // From here on, every way out has to clear this flag: the Missing branch, the end of the
    // sequence, and Exit when it stops the sequence midway.
    m_IsLoadingCharacter = true;

    Character* character = nullptr;
    Lookup lookup;
    while ((lookup = findCharacter(character)) == Lookup::Waiting) co_await wait(1.0);
    if (lookup == Lookup::Missing) {
        m_IsLoadingCharacter = false;
        co_return;
    }

    // Collects positions in the character's own accessory list, not names. Ownership is stored as
    // "character:accessory", so equal accessory names on two characters stay apart. With four
    // accessories of which the second and fourth are owned, the list becomes 1, 3. Null entries
    // are skipped without shifting the positions, and the break keeps a duplicate in the player's
    // data from adding one twice.
    m_OwnedAccesories.clear();
    for (size_t i = 0; i < character->accessories.size(); ++i) {
        const CharacterAccessories* accessory = character->accessories[i];
        if (!accessory) continue;
        const std::string compound = character->characterName + ":" + accessory->accessoryName;
        for (const auto& owned : data.characterAccessories)
            if (owned == compound) {
                m_OwnedAccesories.push_back(static_cast<int>(i));
                break;
            }
    }
    const bool anyAccessory = !m_OwnedAccesories.empty();
    Vec3 pedestal = charPosition->localPosition();
    pedestal.x = anyAccessory ? k_OwnedAccessoriesCharacterOffset : 0.0f;
    charPosition->setLocalPosition(pedestal);
    accessoriesSelector->setActive(anyAccessory);

    Object& model = engine().instantiate(character->object(), charPosition);
    SetRendererLayerRecursive<ShapeRenderer>(model, k_UILayer);
    model.transform().setLocalRotation(eulerDegrees(Vec3(0.0f, 180.0f, 0.0f)));
    model.setActive(true);
    // The old model is destroyed only once its successor exists, so it stays in view during the
    // wait for the catalogue and also when the look-up ends as Missing.
    if (m_Character) m_Character->destroy();
    m_Character = &model;
    charNameDisplay->setText(character->characterName);

    // One frame out of sight, so the model's first pose is settled before it shows.
    model.transform().setLocalPosition(Vec3(1000.0f, 0.0f, 0.0f));
    co_await endOfFrame();
    model.transform().setLocalPosition(Vec3(0.0f));
    SetupAccessory();
    m_IsLoadingCharacter = false;
}

void LoadoutState::SetupAccessory() {
    if (!m_Character) return;
    auto* character = m_Character->getComponent<Character>();
    const int used = PlayerData::instance(engine()).usedAccessory;
    // The index goes to the model as it is, -1 included. The check that follows only decides
    // whether the name and icon show an accessory or "None".
    character->SetupAccesory(used);
    const bool valid = used >= 0 && used < static_cast<int>(character->accessories.size()) &&
                       character->accessories[static_cast<size_t>(used)];
    if (!valid) {
        accesoryNameDisplay->setText("None");
        accessoryIconDisplay->setEnabled(false);
        return;
    }
    const CharacterAccessories& accessory = *character->accessories[static_cast<size_t>(used)];
    accessoryIconDisplay->setEnabled(true);
    accesoryNameDisplay->setText(accessory.accessoryName);
    accessoryIconDisplay->sprite = accessory.accessoryIcon;
}

void LoadoutState::ChangeCharacter(int dir) {
    PlayerData& data = PlayerData::instance(engine());
    // The new index only has to lie within the owned list. Whether the catalogue has that
    // character is settled later in findCharacter, which may move the index again.
    data.usedCharacter = wrapStep(data.usedCharacter, dir, data.characters.size());
    startSequence("PopulateCharacters", PopulateCharacters());
}

void LoadoutState::ChangeAccessory(int dir) {
    // Two numberings meet here: m_UsedAccessory counts through the owned list, while PlayerData
    // stores the position in the character's full list. With 1 and 3 owned, +1 steps from -1 give
    // 0, 1 and -1 again, stored as 1, 3 and -1; a step of -1 from -1 gives -2, which wraps to 1
    // and is stored as 3. With nothing owned both directions end at -1.
    m_UsedAccessory += dir;
    if (m_UsedAccessory >= static_cast<int32_t>(m_OwnedAccesories.size())) m_UsedAccessory = -1;
    if (m_UsedAccessory < -1) m_UsedAccessory = static_cast<int32_t>(m_OwnedAccesories.size()) - 1;
    PlayerData::instance(engine()).usedAccessory =
        m_UsedAccessory == -1 ? -1 : m_OwnedAccesories[static_cast<size_t>(m_UsedAccessory)];
    SetupAccessory();
}

// ---------------------------------------------------------------- theme

LoadoutState::Lookup LoadoutState::findTheme(ThemeData*& found) {
    // Follows the same path as findCharacter: direct look-up, then waiting, then the first owned
    // theme the catalogue knows, whose index is written back.
    PlayerData& data = PlayerData::instance(engine());
    const std::string name = ownedName(data.themes, data.usedTheme);
    found = name.empty() ? nullptr : ThemeDatabase::GetThemeData(engine(), name);
    if (found) return Lookup::Found;
    if (!ThemeDatabase::loaded(engine())) return Lookup::Waiting;
    const int32_t index =
        firstKnown(data.themes, [&](const std::string& n) { return ThemeDatabase::GetThemeData(engine(), n); });
    if (index < 0) {
        failContent("the theme '" + (name.empty() ? ownedName(data.themes, 0) : name) + "' is not in the catalogue");
        return Lookup::Missing;
    }
    const std::string first = ownedName(data.themes, index);
    ThemeData* fallback = ThemeDatabase::GetThemeData(engine(), first);
    engine().log().warning("Loadout: the theme '" + name + "' is not in the catalogue; showing '" + first + "'",
                           &object());
    data.usedTheme = index;
    found = fallback;
    return Lookup::Found;
}

Sequence LoadoutState::PopulateTheme() {
    ThemeData* theme = nullptr;
    Lookup lookup;
    while ((lookup = findTheme(theme)) == Lookup::Waiting) co_await nextFrame();
    // The displays keep what they had; failContent has already put the reason on the run button.
    if (lookup == Lookup::Missing) co_return;
    themeNameDisplay->setText(theme->themeName);
    themeIcon->sprite = theme->themeIcon;
    if (skyMeshFilter) skyMeshFilter->mesh = theme->skyMesh;
    if (UIGroundFilter) UIGroundFilter->mesh = theme->UIGroundMesh;
}

void LoadoutState::ChangeTheme(int dir) {
    PlayerData& data = PlayerData::instance(engine());
    data.usedTheme = wrapStep(data.usedTheme, dir, data.themes.size());
    startSequence("PopulateTheme", PopulateTheme());
}

// ---------------------------------------------------------------- buttons

void LoadoutState::GoToStore() { engine().loadSceneAdditive(k_ShopSceneName); }

void LoadoutState::Openleaderboard() {
    leaderboard->forcePlayerDisplay = false;
    leaderboard->displayPlayer = false;
    leaderboard->Open();
}

void LoadoutState::StartGame() {
    PlayerData& data = PlayerData::instance(engine());
    // Only level 1 is moved on and saved, so later starts write nothing here. The rules and the
    // power-up are handed over in Exit, not in this method.
    if (data.ftueLevel == 1) {
        data.ftueLevel = 2;
        data.Save();
    }
    manager->SwitchState(states::k_game);
}

}  // namespace ju::runner
