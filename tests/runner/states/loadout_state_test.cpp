// The loadout screen: the run button waiting for the catalogues, stepping through characters,
// accessories, themes and power-ups, the first-use level, and what happens when the shown
// character or theme is not in the catalogue.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui.h"
#include "runner/data/character_database.h"
#include "runner/run/consumable_database.h"
#include "runner/run/theme_database.h"
#include "runner/runner_fixture.h"
#include "runner/states/a_state.h"
#include "runner/states/game_manager.h"
#include "runner/states/loadout_state.h"
#include "runner/ui/leaderboard.h"
#include "runner/ui/mission_ui.h"

namespace ju::runner {
namespace {

/// Stands in for the run state: the loadout only switches to it.
class RunStandIn : public ComponentOf<RunStandIn, AState> {
public:
    static constexpr const char* k_className = "RunStandIn";
    void Enter(AState*) override { ++entered; }
    void Exit(AState*) override {}
    void Tick() override {}
    // It answers to the run state's name, so a switch by that name lands here and the real run,
    // with its track, is not needed.
    std::string GetName() const override { return std::string(states::k_game); }
    int entered = 0;
};

class LoadoutStateTest : public ::testing::Test {
protected:
    /// a save as the test wants it, then the loadout scene
    template <class Setup>
    void start(Setup&& setup) {
        // The order matters: the save is filled and written first, and the scene is built from it
        // afterwards, so the loadout's first frames already see the wanted data.
        PlayerData& data = runner.playerData();
        setup(data);
        data.Save();
        runner.load([this](Scene& scene) { build(scene); });
    }
    // Builds by hand the smallest scene the loadout can work with, connecting each reference it
    // uses to a plain object. The manager comes last, since it needs the two states and the
    // catalogue component to exist.
    void build(Scene& scene) {
        auto label = [&scene](const std::string& name, Object* parent) -> Label& {
            return scene.createObject(name, parent).addComponent<Label>();
        };
        Object& ui = scene.createObject("Loadout");
        loadout = &ui.addComponent<LoadoutState>();
        run = &scene.createObject("Game").addComponent<RunStandIn>();
        loadout->inventoryCanvas = &scene.createObject("InventoryCanvas");
        Object* canvas = loadout->inventoryCanvas;
        loadout->charNameDisplay = &label("CharName", canvas);
        loadout->charSelect = &scene.createObject("CharSelect", canvas);
        loadout->charPosition = &scene.createObject("CharPosition").transform();
        loadout->themeNameDisplay = &label("ThemeName", canvas);
        loadout->themeSelect = &scene.createObject("ThemeSelect", canvas);
        loadout->themeIcon = &scene.createObject("ThemeIcon", canvas).addComponent<Image>();
        loadout->powerupSelect = &scene.createObject("PowerupSelect", canvas);
        loadout->powerupIcon = &scene.createObject("PowerupIcon", loadout->powerupSelect).addComponent<Image>();
        loadout->powerupCount = &label("PowerupCount", loadout->powerupSelect);
        // A marker name that a test can recognise on the icon when no power-up is chosen.
        loadout->noItemIcon = "no_item";
        loadout->accessoriesSelector = &scene.createObject("AccessoriesSelector", canvas);
        loadout->accesoryNameDisplay = &label("AccessoryName", loadout->accessoriesSelector);
        loadout->accessoryIconDisplay =
            &scene.createObject("AccessoryIcon", loadout->accessoriesSelector).addComponent<Image>();
        Object& board = scene.createObject("Leaderboard", canvas);
        loadout->leaderboard = &board.addComponent<Leaderboard>();
        loadout->leaderboard->entriesRoot = &scene.createObject("Entries", &board);
        Object& playerRow = scene.createObject("PlayerRow", loadout->leaderboard->entriesRoot);
        loadout->leaderboard->playerEntry = &playerRow.addComponent<HighscoreUI>();
        loadout->leaderboard->playerEntry->number = &label("Number", &playerRow);
        board.setActive(false);
        loadout->missionPopup = &scene.createObject("MissionPopup", canvas).addComponent<MissionUI>();
        Object& runButton = scene.createObject("runButton", canvas);
        loadout->runButton = &runButton.addComponent<Button>();
        // The label is a child of the button, and runLabel() reads it back through the button to
        // see the loading, ready and error texts.
        label("RunLabel", &runButton);
        Object& database = scene.createObject("ConsumableDatabase");
        database.addComponent<ConsumableDatabase>();

        manager = &scene.createObject("GameManager").addComponent<GameManager>();
        manager->states = {loadout, run};
        manager->m_ConsumableDatabase = database.getComponent<ConsumableDatabase>();
    }
    /// frames until the run button can be pressed (or a few seconds have passed)
    void untilReady() {
        // The limit of 300 frames keeps a catalogue that never loads from hanging the test. The
        // helper does not fail by itself, so callers check the button where it matters.
        for (int i = 0; i < 300 && !loadout->runButton->interactable; ++i) runner.world.step();
    }
    /// frames until the model stands on the pedestal too: the character's look-up retries once a
    /// second, so the model may come up to a second after the button
    void untilShown() {
        untilReady();
        for (int i = 0; i < 120 && !modelShown(); ++i) runner.world.step();
        // A failed assertion here leaves only this helper, and the calling test carries on. A test
        // that goes on to use the model has to check it for itself.
        ASSERT_TRUE(modelShown()) << "no model on the pedestal a second after the catalogues";
    }
    bool modelShown() const {
        // Having a model is not enough: it must also sit exactly at its parent's origin, which
        // tells a placed model from one that exists but is not in position yet.
        return loadout->characterModel() && loadout->characterModel()->transform().localPosition() == Vec3(0.0f);
    }
    std::string runLabel() const { return loadout->runButton->label()->text(); }
    PlayerData& data() { return runner.playerData(); }

    test::RunnerWorld runner;
    // These point into the loaded scene, which owns the objects. A test that calls start again
    // gets a new scene, and build points them at the new objects.
    LoadoutState* loadout = nullptr;
    RunStandIn* run = nullptr;
    GameManager* manager = nullptr;
};

TEST_F(LoadoutStateTest, TheRunButtonEnablesOnTheFrameTheCataloguesLoadThenTheModelShows) {
    start([](PlayerData&) {});
    // No frame has been stepped since the scene loaded, so this is the state a player sees first.
    EXPECT_FALSE(loadout->runButton->interactable);
    EXPECT_EQ(runLabel(), "Loading...");
    // Frame by frame: the button is off until both catalogues report loaded and on in that very
    // frame, whether or not the character's look-up has come round yet.
    int frames = 0;
    for (; frames < 300 && !loadout->runButton->interactable; ++frames) {
        runner.world.step();
        const bool loaded = CharacterDatabase::loaded(runner.engine()) && ThemeDatabase::loaded(runner.engine());
        // Comparing for equality on each frame catches both mistakes: a button enabled too early
        // and one enabled a frame late.
        ASSERT_EQ(loadout->runButton->interactable, loaded) << "frame " << frames;
    }
    ASSERT_TRUE(loadout->runButton->interactable);
    EXPECT_EQ(runLabel(), "Run!");
    untilShown();
    EXPECT_EQ(loadout->charNameDisplay->text(), "Alley Tom");
    EXPECT_EQ(loadout->themeNameDisplay->text(), "Day");
    // This must stop the test when there is no model, because the lines below follow the pointer.
    ASSERT_TRUE(loadout->characterModel());
    EXPECT_EQ(loadout->characterModel()->transform().localPosition(), Vec3(0.0f));
    EXPECT_FALSE(loadout->charSelect->activeSelf()) << "one character: no arrows";
    EXPECT_FALSE(loadout->themeSelect->activeSelf());
    EXPECT_FALSE(loadout->powerupSelect->activeSelf()) << "no power-up ever held";
    EXPECT_FALSE(loadout->accessoriesSelector->activeSelf());
    EXPECT_EQ(loadout->accesoryNameDisplay->text(), "None");
    EXPECT_EQ(loadout->charPosition->localPosition().x, 0.0f);

    // The model turns at 45 degrees a second.
    const Quat before = loadout->characterModel()->transform().localRotation();
    runner.world.simulate(1.0);
    // The inverse of the earlier rotation times the later one is the turn made in between. Its
    // angle is in radians, so it is converted before being compared with 45.
    const float turned =
        glm::degrees(glm::angle(glm::inverse(before) * loadout->characterModel()->transform().localRotation()));
    EXPECT_NEAR(turned, 45.0f, 1.0f);
    // A normal start must log nothing at all, warnings included.
    EXPECT_EQ(runner.log.records().size(), 0u);
}

TEST_F(LoadoutStateTest, TwoCharactersAndThemesWrapBothWays) {
    // One more character and theme join those already owned, giving two of each. That is the
    // smallest number for which the arrows appear and a step can wrap.
    start([](PlayerData& d) {
        d.AddCharacter("Rubbish Raccoon");
        d.AddTheme("NightTime");
    });
    untilShown();
    runner.world.step();
    EXPECT_TRUE(loadout->charSelect->activeSelf());
    EXPECT_TRUE(loadout->themeSelect->activeSelf());
    const struct {
        int dir;
        const char* character;
        const char* theme;
    } steps[] = {{+1, "Rubbish Raccoon", "NightTime"}, {+1, "Alley Tom", "Day"}, {-1, "Rubbish Raccoon", "NightTime"}};
    for (const auto& s : steps) {
        loadout->ChangeCharacter(s.dir);
        loadout->ChangeTheme(s.dir);
        // The name and model are not read straight after the change; a few frames pass first so
        // that the screen can catch up.
        runner.world.simulate(0.1);
        EXPECT_EQ(loadout->charNameDisplay->text(), s.character);
        EXPECT_EQ(loadout->themeNameDisplay->text(), s.theme);
    }
    runner.world.step();
    size_t models = 0;
    // A replaced model can remain a child until its destruction is carried out, so those already
    // marked for it are left out of the count.
    for (Transform* t : loadout->charPosition->children()) models += t->object().destroyPending() ? 0 : 1;
    EXPECT_EQ(models, 1u) << "one model on the pedestal";
}

TEST_F(LoadoutStateTest, AccessoryStepsThroughNone) {
    start([](PlayerData& d) {
        d.AddCharacter("Rubbish Raccoon");
        d.usedCharacter = 1;
        // An owned accessory is stored as the character's name, a colon and the accessory's name.
        // The part before the colon decides who may wear it.
        d.AddAccessory("Rubbish Raccoon:Raccoon Party Hat");
        d.AddAccessory("Alley Tom:Raccoon Party Hat");  // another character's: not the raccoon's
    });
    untilShown();
    EXPECT_TRUE(loadout->accessoriesSelector->activeSelf());
    // With an accessory to choose, the pedestal shifts 0.1 to the left; with none it stays at 0,
    // as the first test checks.
    EXPECT_FLOAT_EQ(loadout->charPosition->localPosition().x, -0.1f);
    EXPECT_EQ(loadout->ownedAccessories(), std::vector<int>{1});
    const char* shown[] = {"Raccoon Party Hat", "None", "Raccoon Party Hat"};
    // One owned accessory plus "None" makes a ring of two. From "None", +1 gives the hat, +1 wraps
    // to "None", and -1 wraps back to the hat.
    const int dirs[] = {+1, +1, -1};
    for (int i = 0; i < 3; ++i) {
        loadout->ChangeAccessory(dirs[i]);
        EXPECT_EQ(loadout->accesoryNameDisplay->text(), shown[i]) << i;
        EXPECT_EQ(loadout->accessoryIconDisplay->enabled(), std::string(shown[i]) != "None");
    }
    // The choice is stored as the same number that ownedAccessories() lists for the hat, which is
    // 1.
    EXPECT_EQ(data().usedAccessory, 1);
}

TEST_F(LoadoutStateTest, PowerupStepsOverTheTypesHeld) {
    start([](PlayerData& d) {
        d.consumables[ConsumableType::INVINCIBILITY] = 2;
        d.consumables[ConsumableType::COIN_MAG] = 0;  // an entry with none held is skipped
    });
    untilReady();
    EXPECT_TRUE(loadout->powerupSelect->activeSelf());
    // NONE is a stop in the cycle too. Starting from it with one type held, the steps give
    // INVINCIBILITY, NONE and INVINCIBILITY, and the step back afterwards ends on NONE.
    const ConsumableType forward[] = {ConsumableType::INVINCIBILITY, ConsumableType::NONE,
                                      ConsumableType::INVINCIBILITY};
    for (ConsumableType expected : forward) {
        loadout->ChangeConsumable(+1);
        EXPECT_EQ(loadout->powerupToUse(), expected);
    }
    loadout->ChangeConsumable(-1);
    EXPECT_EQ(loadout->powerupToUse(), ConsumableType::NONE);
    EXPECT_EQ(loadout->powerupIcon->sprite, "no_item");
    // With no power-up chosen the count is blank, not "0".
    EXPECT_EQ(loadout->powerupCount->text(), "");
}

TEST_F(LoadoutStateTest, TheFirstRunMovesTheFirstUseLevelToTwoOnce) {
    // Level 1 is the only one of the three that moves, to 2; 0 and 2 must come out unchanged. Each
    // pass writes a new save and loads the scene again.
    for (int before : {1, 0, 2}) {
        start([before](PlayerData& d) { d.ftueLevel = before; });
        untilReady();
        loadout->StartGame();
        EXPECT_EQ(manager->topState(), run);
        EXPECT_EQ(manager->stateStack().size(), 1u);
        // This reads the record that was saved, not the data in memory, so a level that was raised
        // but never written would fail.
        EXPECT_EQ(runner.savedRecord().ftueLevel, before == 1 ? 2 : before) << before;
        EXPECT_FALSE(loadout->inventoryCanvas->activeSelf());
        EXPECT_EQ(loadout->characterModel(), nullptr) << "the model leaves with the screen";
    }
}

TEST_F(LoadoutStateTest, AMissingCharacterOrThemeFallsBackToTheFirstOwned) {
    start([](PlayerData& d) {
        // The unknown entries are added behind the ones already owned and then selected, so index
        // 1 is missing from the catalogue and index 0 is the fallback.
        d.AddCharacter("Nobody");
        d.usedCharacter = 1;
        d.AddTheme("Nowhere");
        d.usedTheme = 1;
    });
    untilShown();
    EXPECT_TRUE(loadout->runButton->interactable);
    EXPECT_EQ(loadout->charNameDisplay->text(), "Alley Tom");
    EXPECT_EQ(loadout->themeNameDisplay->text(), "Day");
    // The fallback also corrects the stored selection, so the save data and the screen agree on
    // what is shown.
    EXPECT_EQ(data().usedCharacter, 0);
    EXPECT_EQ(data().usedTheme, 0);
    EXPECT_EQ(runner.log.count(LogLevel::Warning, "'Nobody' is not in the catalogue; showing 'Alley Tom'"), 1);
    EXPECT_EQ(runner.log.count(LogLevel::Warning, "'Nowhere' is not in the catalogue; showing 'Day'"), 1);
}

// The unknown one is the first owned: the first owned the catalogue knows stands in.
TEST_F(LoadoutStateTest, AnUnknownFirstCharacterOrThemeFallsBackToTheFirstKnown) {
    start([](PlayerData& d) {
        // The lists are replaced, not added to, which puts the unknown name at index 0. Falling
        // back blindly to the first entry would pick it again, so the selection must move to 1.
        d.characters = {"Nobody", "Alley Tom"};
        d.usedCharacter = 0;
        d.themes = {"Nowhere", "Day"};
        d.usedTheme = 0;
    });
    untilShown();
    EXPECT_TRUE(loadout->runButton->interactable);
    EXPECT_EQ(loadout->charNameDisplay->text(), "Alley Tom");
    EXPECT_EQ(loadout->themeNameDisplay->text(), "Day");
    EXPECT_EQ(data().usedCharacter, 1);
    EXPECT_EQ(data().usedTheme, 1);
    EXPECT_EQ(runner.log.count(LogLevel::Warning, "'Nobody' is not in the catalogue; showing 'Alley Tom'"), 1);
    EXPECT_EQ(runner.log.count(LogLevel::Warning, "'Nowhere' is not in the catalogue; showing 'Day'"), 1);
}

TEST_F(LoadoutStateTest, NothingToShowKeepsTheRunButtonDisabledWithTheReason) {
    // The only owned character is unknown, so there is no fallback. The themes are left alone,
    // which means the character by itself must keep the button disabled.
    start([](PlayerData& d) { d.characters = {"Nobody"}; });
    for (int i = 0; i < 300 && !ThemeDatabase::loaded(runner.engine()); ++i) runner.world.step();
    ASSERT_TRUE(CharacterDatabase::loaded(runner.engine()));
    EXPECT_EQ(runLabel(), "the character 'Nobody' is not in the catalogue") << "said in the frame the catalogues load";
    // Three seconds leaves room for several of the once-a-second look-ups, so a retry that logged
    // again would push the error count above 1.
    runner.world.simulate(3.0);
    EXPECT_FALSE(loadout->runButton->interactable);
    EXPECT_EQ(runLabel(), "the character 'Nobody' is not in the catalogue");
    EXPECT_EQ(runner.log.count(LogLevel::Error, "'Nobody' is not in the catalogue"), 1) << "reported once, not retried";
    EXPECT_EQ(loadout->characterModel(), nullptr);
}

TEST_F(LoadoutStateTest, AFailedCatalogueKeepsTheRunButtonDisabledWithAnError) {
    ju::test::TempFolder empty;  // no bundles at all: the manifest cannot be read
    // The path must change before start, because loading the scene is what sets the catalogues
    // reading from it. The folder object lives until the test ends, so the path stays valid
    // throughout.
    runner.engine().app().setStreamingAssetsPath(empty.path());
    start([](PlayerData&) {});
    runner.world.simulate(3.0);
    EXPECT_FALSE(loadout->runButton->interactable);
    // A load that fails gets its own text, so the button does not stay on "Loading..." with no
    // sign that waiting is pointless.
    EXPECT_EQ(runLabel(), "Content failed to load");
    EXPECT_EQ(runner.log.count(LogLevel::Error, "manifest.json"), 1) << "the log names what could not be read";
}

}  // namespace
}  // namespace ju::runner
