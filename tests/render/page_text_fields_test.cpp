// The name fields as a phone's page types into them: the window lists each name field on screen
// where a press would focus it (the page keeps its own text input there), and the page's input
// focusing, holding a text and ending reaches the game's field as the desktop's typing does:
// the field's limit holds, Enter keeps, Escape drops, and the recording says "type".

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "headless_world.h"
#include "platform/app_setup.h"
#include "platform/object.h"
#include "platform/ui.h"
#include "render/input_bridge.h"
#include "render/session_recorder.h"
#include "runner/data/player_data.h"
#include "runner/states/game_over_state.h"
#include "runner/ui/leaderboard.h"
#include "scenes/game_scenes.h"
#include "temp_folder.h"

namespace {

using ju::render::InputBridge;
using ju::render::TextFieldPlace;

std::string read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class PageFields : public ::testing::Test {
protected:
    /// the game on the test's data folder, from that scene
    void open(const std::string& scene) {
        std::string problem;
        ASSERT_TRUE(ju::openDataFolder(world.engine, folder / "data", &problem)) << problem;
        world.engine.app().setStreamingAssetsPath(std::string(JUMPUP_SOURCE_DIR) + "/content/streaming");
        ju::scenes::registerGameScenes(world.engine);
        ASSERT_TRUE(recorder.open(folder / "session.txt", world.engine, 3, scene, &problem)) << problem;
        input.setRecorder(&recorder);
        world.engine.loadScene(scene);
        world.engine.applyPendingSceneChanges();
        world.step();
    }
    ju::InputField& field(const char* name) {
        ju::Object* o = world.engine.findObject(name);
        EXPECT_TRUE(o);
        return *o->getComponent<ju::InputField>();
    }
    void press(const char* name) {
        const ju::Vec2 at = ju::shownUiBox(*world.engine.findObject(name)).center();
        auto& ui = world.engine.service<ju::UiEvents>();
        ui.pointerDown(1, at);
        ui.pointerUp(1, at);
        world.step();
    }

    ju::test::TempFolder folder;
    ju::test::HeadlessWorld world{60, 3};
    ju::render::SessionRecorder recorder;
    InputBridge input{world.engine};
};

TEST_F(PageFields, TheNamePageFieldIsListedTypedIntoWithinItsLimitAndEndedByEnterOrEscape) {
    open("MainMenu");  // the first start opens the name page by itself
    if (HasFatalFailure()) return;
    ju::InputField& name = field("PassingNameTextInput");
    std::vector<TextFieldPlace> places = input.textFieldPlaces();
    ASSERT_EQ(places.size(), 1u) << "the first start's name page has one name field";
    EXPECT_EQ(places[0].field, name.object().id());
    const ju::UiBox drawn = ju::shownUiBox(name.object());
    EXPECT_EQ(places[0].box.min, drawn.min);
    EXPECT_EQ(places[0].box.max, drawn.max);
    EXPECT_EQ(places[0].limit, 16);
    EXPECT_FALSE(places[0].editing);

    // Typed, deleted and composed on the phone: the page gives the input's whole text each time.
    input.queueFieldFocus(places[0].field);
    world.step();
    ASSERT_EQ(input.editState().field, &name) << "the page's focus did not begin the edit";
    EXPECT_TRUE(input.textFieldPlaces().at(0).editing);
    input.queueFieldText("Alexandra");
    input.queueFieldText("Alexandr");                 // a deletion
    input.queueFieldText("Alexandr de la Fontaine");  // past the limit of 16
    world.step();
    EXPECT_EQ(input.editState().text, "Alexandr de la F");
    EXPECT_EQ(input.textFieldPlaces().at(0).text, "Alexandr de la F") << "the page's input must hold the cut text";
    EXPECT_EQ(name.text(), "") << "the field takes the text only when the edit ends";
    input.queueFieldEnd(true);  // Enter, or the keyboard's Done
    world.step();
    EXPECT_EQ(name.text(), "Alexandr de la F");
    EXPECT_EQ(input.editState().field, nullptr);

    // Escape drops what was typed since the focus.
    input.queueFieldFocus(places[0].field);
    input.queueFieldText("Zed");
    input.queueFieldEnd(false);
    world.step();
    EXPECT_EQ(name.text(), "Alexandr de la F");

    // Saved by its button: the store holds the name as the desktop's typing would leave it.
    press("SaveNameButton");
    EXPECT_EQ(world.engine.prefs().getString("PlayerNameUpdate"), "Alexandr de la F");
    press("CloseSettingsButton");
    EXPECT_TRUE(input.textFieldPlaces().empty()) << "a closed name page leaves no field on screen";
    input.queueFieldFocus(places[0].field);
    world.step();
    EXPECT_EQ(input.editState().field, nullptr) << "a field off screen cannot be focused";

    recorder.close();
    const std::string script = read(folder / "session.txt");
    EXPECT_NE(script.find("type PassingNameTextInput Alexandr de la F\n"), std::string::npos) << script;
    EXPECT_EQ(script.find("Zed"), std::string::npos) << "an edit dropped by Escape was recorded:\n" << script;
}

TEST_F(PageFields, TheGameOversGoldRowIsOnePlaceAndItsTypedNameReachesTheSave) {
    {  // a save whose player has accepted the terms and last typed "Sam"
        ju::test::HeadlessWorld before{60, 3};
        std::string problem;
        ASSERT_TRUE(ju::openDataFolder(before.engine, folder / "data", &problem)) << problem;
        before.load("Empty", [](ju::Scene&) {});
        ju::runner::PlayerData::Create(before.engine);
        ju::runner::PlayerData& data = ju::runner::PlayerData::instance(before.engine);
        data.licenceAccepted = true;
        data.previousName = "Sam";
        data.Save();
    }
    if (HasFatalFailure()) return;
    open(ju::scenes::runnerFirstSceneName());
    if (HasFatalFailure()) return;
    press("StartButton");
    world.simulate(2.0);
    press("runButton");
    // No swipe: the runner meets the obstacles until its lives are gone, then the second chance.
    for (int i = 0; i < 90 * 60 && !world.engine.findObject("gameOverPopup")->activeInHierarchy(); ++i) world.step();
    press("DeclineButton");
    ju::runner::GameOverState* over = nullptr;
    for (ju::Object* o : world.engine.allObjects())
        if (auto* c = o->getComponent<ju::runner::GameOverState>()) over = c;
    ASSERT_TRUE(over && over->canvas->activeInHierarchy()) << "no game over";
    ju::runner::HighscoreUI& row = *over->miniLeaderboard->playerEntry;

    const std::vector<TextFieldPlace> places = input.textFieldPlaces();
    ASSERT_EQ(places.size(), 1u) << "the name field and its row are one place";
    EXPECT_EQ(places[0].field, row.inputName->object().id());
    const ju::UiBox rowBox = ju::shownUiBox(row.object());
    EXPECT_EQ(places[0].box.min, rowBox.min) << "the place is the whole gold row";
    EXPECT_EQ(places[0].box.max, rowBox.max);
    EXPECT_EQ(places[0].text, "Sam");

    input.queueFieldFocus(places[0].field);
    input.queueFieldText("Dana");
    input.queueFieldEnd(true);
    world.step();
    EXPECT_EQ(row.inputName->text(), "Dana");
    press("LoadoutButton");
    world.simulate(0.5);
    ju::runner::PlayerData::ReadError error;
    const auto saved = ju::runner::PlayerData::Parse(read(folder / "data" / "save.bin"), error, nullptr);
    ASSERT_TRUE(saved && !saved->highscores.empty()) << error.what;
    EXPECT_EQ(saved->highscores[0].name, "Dana");
}

}  // namespace
