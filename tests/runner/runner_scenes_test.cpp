// The runner's two scenes as content: every operation a player reaches has a button bound under
// its name, the objects the states refer to carry the fields' names, and the first scene opens
// on the terms until they are accepted.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui.h"
#include "platform/ui_events.h"
#include "runner/runner_fixture.h"
#include "scenes/game_scenes.h"

namespace ju::runner {
namespace {

// Loads the runner's own scenes into a headless engine and checks that they fit the code that
// drives them. The helper walks the engine's objects once per operation and returns the operations
// no Button is bound to, in the order asked, so a failed comparison with an empty list prints what
// is missing. Each test builds its own RunnerWorld and registers the scenes before loading one; a
// requested load has to be applied, by hand or by a step, before its objects can be looked up.
std::vector<std::string> unbound(Engine& engine, const std::vector<std::string>& operations) {
    std::vector<std::string> missing;
    for (const auto& op : operations) {
        bool found = false;
        for (Object* o : engine.allObjects())
            if (Button* b = o->getComponent<Button>(); b && b->boundTo(op)) found = true;
        if (!found) missing.push_back(op);
    }
    return missing;
}

TEST(RunnerScenes, EveryOperationHasItsButtonAndReferencedObjectsTheirFieldsNames) {
    const struct {
        const char* scene;
        std::vector<std::string> operations;
        std::vector<std::string> objects;
    } cases[] = {
        {"RunnerStart", {"StartGame", "Accepted", "Refuse", "OpenURLOnClick"}, {"LicenceDisplayer", "StartButton"}},
        {"main",
         {"StartGame", "Openleaderboard", "GoToStore", "ChangeCharacter", "ChangeTheme", "ChangeAccessory",
          "ChangeConsumable", "Pause", "Resume", "QuitToLoadout", "PremiumForLife", "ShowRewardedAd", "UseInventory",
          "GoToLoadout", "RunAgain", "OpenLeaderboard"},
         {"runButton", "premiumForLifeButton", "adsForLifeButton", "pauseButton", "pauseMenu", "wholeUI",
          "gameOverPopup", "lifeRectTransform", "powerupZone", "countdownText", "inventoryCanvas", "miniLeaderboard",
          "fullLeaderboard", "inputName", "trackManager", "characterController", "PowerupIconTemplate"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        // A new world per scene keeps the error count below to that scene's own load and first
        // frame, and gives it a data folder without earlier player data.
        test::RunnerWorld runner;
        ju::scenes::registerRunnerScenes(runner.engine());
        runner.engine().loadScene(c.scene);
        runner.engine().applyPendingSceneChanges();
        runner.world.step();
        EXPECT_EQ(unbound(runner.engine(), c.operations), std::vector<std::string>{});
        for (const auto& name : c.objects) EXPECT_NE(runner.engine().findObject(name), nullptr) << name;
        EXPECT_EQ(runner.log.count(LogLevel::Error), 0);
    }
}

TEST(RunnerScenes, TheTermsCoverTheStartButtonUntilAccepted) {
    test::RunnerWorld runner;
    ju::scenes::registerRunnerScenes(runner.engine());
    // Both calls run in one engine, so the second load meets the player data the first visit left;
    // that is what lets the acceptance carry over.
    auto openStart = [&runner] {
        runner.engine().loadScene(ju::scenes::runnerFirstSceneName());
        runner.world.step();
        runner.world.step();
        return runner.engine().findObject("LicenceDisplayer")->activeSelf();
    };
    EXPECT_TRUE(openStart());
    runner.engine().findObject("AcceptButton")->getComponent<Button>()->click();
    EXPECT_TRUE(PlayerData::instance(runner.engine()).licenceAccepted);
    EXPECT_FALSE(openStart()) << "accepted once, the terms stay closed";
}

TEST(RunnerScenes, ALoadoutPopupTakesEveryPressMeantForTheButtonsUnderIt) {
    // each popup the loadout opens, by the button that opens it
    const char* const openers[] = {"LeaderboardButton", "MissionsButton", "SettingsButton"};
    // The opener is listed too: once its popup is up, it must not take another press itself.
    const char* const under[] = {"SettingsButton", "LeaderboardButton", "StoreButton", "MissionsButton", "runButton"};
    for (const char* opener : openers) {
        SCOPED_TRACE(opener);
        test::RunnerWorld runner;
        ju::scenes::registerRunnerScenes(runner.engine());
        runner.engine().loadScene("main");
        runner.engine().applyPendingSceneChanges();
        runner.world.simulate(1.0f);
        Object* button = runner.engine().findObject(opener);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->activeInHierarchy());
        button->getComponent<Button>()->click();
        runner.world.step();
        const auto& ui = runner.engine().service<UiEvents>();
        for (const char* name : under) {
            Object* o = runner.engine().findObject(name);
            ASSERT_NE(o, nullptr) << name;
            Object* hit = ui.raycast(shownUiBox(*o).center());
            ASSERT_NE(hit, nullptr) << name;
            // The raycast may return a child such as a button's label, and the press would then go
            // to the button above it. So the hit object's whole chain of parents is searched, not
            // just the hit itself.
            for (Object* up = hit; up; up = up->parent())
                EXPECT_NE(up, o) << name << " still takes a press over the popup";
        }
    }
}

}  // namespace
}  // namespace ju::runner
