#pragma once
// A screen of the game reached headless by playing one of the window tests' scripts
// (tests/render/scenarios) up to a time of its clock, its inputs given as the window gives
// them, and left alone from there: for the frame benchmarks and the painter's tests.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/data_folder.h"
#include "platform/engine.h"
#include "platform/headless_session.h"
#include "platform/scenario_player.h"
#include "platform/scenario_script.h"
#include "render/input_bridge.h"
#include "scenes/game_scenes.h"

namespace ju::test {

/// A screen reached by playing one of the window tests' scripts (tests/render/scenarios) up to
/// a time of its clock, its inputs given as the window gives them; left alone from there.
class ScriptedScreen {
public:
    ScriptedScreen(const char* script, double until) {
        ScenarioParse parsed =
            readScenarioFile(std::filesystem::path(JUMPUP_SOURCE_DIR) / "tests" / "render" / "scenarios" / script);
        if (!parsed.ok() || m_folder.path().empty()) {
            m_error = std::string("cannot play ") + script;
            return;
        }
        m_script = std::move(parsed.script);
        m_engine = std::make_unique<Engine>(EngineConfig{GameTime::k_framesPerSecond, m_script.seed.value_or(0)});
        Engine& engine = *m_engine;
        engine.log().setEcho(false);
        if (!openSession(engine, m_folder.path(), "en_US",
                         std::filesystem::path(JUMPUP_SOURCE_DIR) / "content" / "streaming", m_error))
            return;
        presetStore(engine.prefs(), m_script);
        scenes::registerGameScenes(engine);
        engine.loadScene(m_script.scene.value_or(scenes::firstSceneName()));
        engine.applyPendingSceneChanges();
        m_input = std::make_unique<render::InputBridge>(engine);
        m_input->setFit(render::CanvasFit::of(720, 1280));
        {
            // what the script does after `until` is not this screen's
            ScenarioPlayer player(engine, m_script);
            while (engine.time().unscaledTime() < until) engine.runFrame();
        }
    }
    Engine& engine() { return *m_engine; }
    /// why the screen is not there, empty when it is
    const std::string& error() const { return m_error; }

private:
    ScratchFolder m_folder{"jumpup-bench"};
    ScenarioScript m_script;
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<render::InputBridge> m_input;
    std::string m_error;
};

}  // namespace ju::test
