#pragma once
// The game's real scenes in a headless engine, and the few ways a flow test works them: open a
// scene in a locale, press a button by the operation bound to it, type into a field.

#include <gtest/gtest.h>

#include <string>

#include "headless_world.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "scenes/game_scenes.h"

namespace ju::test {

class FlowWorld : public ::testing::Test {
protected:
    FlowWorld() : world(60, 1) { ju::scenes::registerGameScenes(world.engine); }

    /// loads the scene as the app's first one and runs its first frame
    void open(const std::string& scene, const std::string& locale = "en_US") {
        world.engine.app().setLocale(locale);
        world.engine.loadScene(scene);
        world.engine.applyPendingSceneChanges();
        world.step();
    }

    Object& find(const std::string& name) {
        Object* o = world.engine.findObject(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    bool shown(const std::string& name) { return find(name).activeInHierarchy(); }
    std::string text(const std::string& name) { return find(name).getComponent<Label>()->text(); }
    InputField& nameField() { return *find("PassingNameTextInput").getComponent<InputField>(); }

    /// presses the active button bound to the operation, as the button's own click does
    void click(const std::string& operation) {
        for (Object* o : world.engine.allObjects())
            if (Button* b = o->getComponent<Button>(); b && b->isActive() && b->boundTo(operation)) {
                b->click();
                return;
            }
        ADD_FAILURE() << "no active button bound to " << operation;
    }

    /// the name of the one loaded scene
    std::string scene() const {
        const auto& scenes = world.engine.loadedScenes();
        return scenes.size() == 1 ? scenes.front()->name() : "(" + std::to_string(scenes.size()) + " scenes)";
    }

    Prefs& store() { return world.engine.prefs(); }

    HeadlessWorld world;
};

}  // namespace ju::test
