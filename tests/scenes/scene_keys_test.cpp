// Every key a scene's table names presses a button that scene really has.

#include <gtest/gtest.h>

#include "headless_world.h"
#include "platform/key_map.h"
#include "platform/object.h"
#include "platform/ui.h"
#include "scene_checks.h"
#include "scenes/game_scenes.h"

namespace ju::test {
namespace {

// Loads each registered scene in turn and gathers its unbound operations, so one run can report
// faults in several scenes, each with its own message.
TEST(SceneKeys, EveryKeyOfEveryGameScenePressesAButtonOfItsScene) {
    HeadlessWorld world;
    // the content the game ships, which the runner's scenes read as they start
    world.engine.app().setStreamingAssetsPath(JUMPUP_SOURCE_DIR "/content/streaming");
    ju::scenes::registerGameScenes(world.engine);
    // Total over all scenes, checked after the loop: without it, scenes with no key tables would
    // pass with nothing examined.
    size_t operations = 0;
    for (const std::string& name : world.engine.sceneNames()) {
        world.engine.loadScene(name);
        // Carries out the load requested just above, so that the scene can be found by name on the
        // next line.
        world.engine.applyPendingSceneChanges();
        const Scene* scene = world.engine.findScene(name);
        // Ends the test here, as the scene is dereferenced right after.
        ASSERT_NE(scene, nullptr) << name;
        for (const auto& o : scene->objects())
            if (const KeyMap* keys = o->getComponent<KeyMap>())
                for (const auto& b : keys->bindings()) operations += b.operations.size();
        const auto findings = unboundKeyOperations(*scene);
        EXPECT_TRUE(findings.empty()) << describe(findings);
    }
    EXPECT_GT(operations, 0u) << "no scene has a key table: the check looked at nothing";
}

// Of the three operations named, only StartFunc has a button. NextFunc shares its key with it and
// must still be reported by itself.
TEST(SceneKeys, AFixtureSceneShowsAKeyForAMissingButton) {
    HeadlessWorld world;
    Scene& scene = world.load("Fixture", [](Scene& s) {
        Object& canvas = s.createObject("Canvas");
        canvas.addComponent<Canvas>();
        canvas.addComponent<KeyMap>().bind(ControlKey::Enter, {"StartFunc", "NextFunc"});
        Object& start = s.createObject("StartButton", &canvas);
        start.addComponent<Button>().onClick.bind("StartFunc", [] {});
        // a table on a hidden page counts too: the page may show later
        Object& page = s.createObject("Page", &canvas);
        page.addComponent<KeyMap>().bind(ControlKey::Escape, {"ClosePageFunc"});
        page.setActive(false);
    });
    // The order matters: Canvas was created before Page, and the vectors are compared element by
    // element, with all four strings of each finding.
    const std::vector<SceneFinding> expected = {
        {"Fixture", "Canvas", "Enter", "no button of the scene is bound to \"NextFunc\""},
        {"Fixture", "Page", "Escape", "no button of the scene is bound to \"ClosePageFunc\""},
    };
    EXPECT_EQ(unboundKeyOperations(scene), expected) << describe(unboundKeyOperations(scene));
}

}  // namespace
}  // namespace ju::test
