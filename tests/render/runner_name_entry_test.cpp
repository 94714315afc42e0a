// The runner's game over in the window: a mouse press on the player's gold row focuses its name
// field and the typed keys go into it (letters that steer the runner included), the recording
// says "type", never "swipe", and the headless runner playing that recording on the same save
// records the score under the same name.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "headless_world.h"
#include "platform/app_setup.h"
#include "platform/object.h"
#include "platform/scenario.h"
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

constexpr uint64_t k_seed = 5;

/// a save whose five high scores all beat a short run: the run ranks sixth, below the board's rows
void writeSave(const std::filesystem::path& dataFolder) {
    ju::test::HeadlessWorld world{60, k_seed};
    std::string problem;
    ASSERT_TRUE(ju::openDataFolder(world.engine, dataFolder, &problem)) << problem;
    world.engine.app().setStreamingAssetsPath(std::string(JUMPUP_SOURCE_DIR) + "/content/streaming");
    world.load("Empty", [](ju::Scene&) {});
    ju::runner::PlayerData::Create(world.engine);
    ju::runner::PlayerData& data = ju::runner::PlayerData::instance(world.engine);
    data.licenceAccepted = true;
    data.previousName = "Sam";
    data.highscores = {{"Ann", 50000}, {"Bob", 40000}, {"Cy", 30000}, {"Di", 20000}, {"Ed", 10000}};
    data.Save();
}

std::string read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// the name saved with the sixth high score, read from the save file as the game reads it
std::string sixthName(const std::filesystem::path& dataFolder) {
    ju::runner::PlayerData::ReadError error;
    const auto record = ju::runner::PlayerData::Parse(read(dataFolder / "save.bin"), error, nullptr);
    if (!record || record->highscores.size() != 6) return "(no sixth score: " + error.what + ")";
    return record->highscores[5].name;
}

TEST(RunnerNameEntry, APressOnTheGoldRowTakesTheTypedNameIntoTheSaveAndTheRecording) {
    ju::test::TempFolder folder;
    writeSave(folder / "window");
    if (HasFatalFailure()) return;
    std::filesystem::create_directories(folder / "replay");
    std::filesystem::copy_file(folder / "window" / "save.bin", folder / "replay" / "save.bin");

    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    ju::test::HeadlessWorld world{60, k_seed};
    std::string problem;
    ASSERT_TRUE(ju::openDataFolder(world.engine, folder / "window", &problem)) << problem;
    world.engine.app().setStreamingAssetsPath(std::string(JUMPUP_SOURCE_DIR) + "/content/streaming");
    ju::scenes::registerGameScenes(world.engine);
    ju::render::SessionRecorder recorder;
    ASSERT_TRUE(
        recorder.open(folder / "session.txt", world.engine, k_seed, ju::scenes::runnerFirstSceneName(), &problem))
        << problem;
    InputBridge input{world.engine};
    input.setFit(ju::render::CanvasFit::of(720, 1280));
    input.setRecorder(&recorder);
    world.engine.loadScene(ju::scenes::runnerFirstSceneName());
    world.engine.applyPendingSceneChanges();
    world.step();

    auto push = [&](SDL_Event e) {
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        SDL_Event polled;
        while (SDL_PollEvent(&polled)) input.queue(polled);
        world.step();
    };
    auto key = [&](SDL_Keycode k, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = k;
        push(e);
    };
    // a left click at a canvas point: the window is the canvas, 720 x 1280, y down from the top
    auto click = [&](ju::Vec2 at) {
        for (const bool down : {true, false}) {
            SDL_Event e{};
            e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<Sint32>(at.x);
            e.button.y = static_cast<Sint32>(1280.0f - at.y);
            push(e);
        }
    };
    auto centreOf = [&](const char* name) {
        const ju::Object* o = world.engine.findObject(name);
        EXPECT_TRUE(o && o->activeInHierarchy()) << name;
        return o ? ju::shownUiBox(*o).center() : ju::Vec2{0.0f};
    };

    click(centreOf("StartButton"));
    world.simulate(2.0);
    ASSERT_TRUE(world.engine.findScene("main"));
    click(centreOf("runButton"));
    // No swipe: the runner meets the obstacles until its lives are gone, then the second chance.
    for (int i = 0; i < 90 * 60 && !world.engine.findObject("gameOverPopup")->activeInHierarchy(); ++i) world.step();
    click(centreOf("DeclineButton"));

    ju::runner::GameOverState* over = nullptr;
    for (ju::Object* o : world.engine.allObjects())
        if (auto* c = o->getComponent<ju::runner::GameOverState>()) over = c;
    ASSERT_TRUE(over && over->canvas->activeInHierarchy()) << "no game over";
    ju::runner::HighscoreUI& row = *over->miniLeaderboard->playerEntry;
    ASSERT_TRUE(row.object().activeInHierarchy()) << "the player's row is not on the board";
    EXPECT_EQ(row.number->text(), "6");

    // The press lands on the gold row beside the field, where its rank is written.
    click(ju::shownUiBox(row.number->object()).center());
    ASSERT_EQ(input.editState().field, row.inputName) << "the press did not focus the name field";
    // "Dana" from scratch: the old name erased, and D and A, which steer the runner, typed.
    for (int i = 0; i < 3; ++i) {
        key(SDLK_BACKSPACE, true);
        key(SDLK_BACKSPACE, false);
    }
    for (const char* letter : {"D", "a", "n", "a"}) {
        const SDL_Keycode k = static_cast<SDL_Keycode>(std::tolower(static_cast<unsigned char>(letter[0])));
        key(k, true);
        SDL_Event text{};
        text.type = SDL_TEXTINPUT;
        std::snprintf(text.text.text, sizeof text.text.text, "%s", letter);
        push(text);
        key(k, false);
    }
    EXPECT_EQ(input.editState().text, "Dana");
    key(SDLK_RETURN, true);
    key(SDLK_RETURN, false);
    EXPECT_EQ(row.inputName->text(), "Dana");
    EXPECT_EQ(over->canvas->activeInHierarchy(), true) << "Enter ended the edit only";
    click(centreOf("LoadoutButton"));
    world.simulate(0.5);
    EXPECT_EQ(sixthName(folder / "window"), "Dana");

    recorder.close();
    const std::string script = read(folder / "session.txt");
    EXPECT_NE(script.find("type inputName Dana"), std::string::npos) << script;
    EXPECT_EQ(script.find("swipe"), std::string::npos) << "typing was read as a swipe:\n" << script;

    // The headless runner plays the recording on the same save to the same name, opening the
    // runner's scene that the recording names, as `jumpup sim` does with its usual first scene.
    const ju::ScenarioParse parsed = ju::parseScenario(script);
    ASSERT_TRUE(parsed.ok()) << parsed.errors.front().line << ": " << parsed.errors.front().message;
    ju::ScenarioOptions options;
    options.dataFolder = folder / "replay";
    options.streamingAssets = std::string(JUMPUP_SOURCE_DIR) + "/content/streaming";
    std::ostringstream trace;
    const ju::ScenarioOutcome outcome = ju::runScenario(parsed.script, options, ju::scenes::contestGame(), trace);
    ASSERT_EQ(outcome.status, ju::ScenarioOutcome::Status::Completed) << outcome.failure;
    EXPECT_EQ(sixthName(folder / "replay"), "Dana");
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace
