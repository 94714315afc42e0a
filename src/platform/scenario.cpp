/*
 * Plays one script on a fresh headless engine and reports the result as a ScenarioOutcome. The
 * scene and the date are checked before the trace attaches, so a script refused there adds no
 * trace. After that the data folder opens, the store is preset, the first scene loads, and frames
 * run with a ScenarioPlayer joined to the loop. The trace is closed before the engine shuts down,
 * and write problems are looked for last.
 */
#include "platform/scenario.h"

#include <exception>

#include "platform/app_setup.h"
#include "platform/engine.h"
#include "platform/headless_session.h"
#include "platform/scenario_player.h"
#include "platform/trace.h"

namespace ju {

namespace {

ScenarioOutcome failure(std::string why) {
    ScenarioOutcome outcome;
    outcome.status = ScenarioOutcome::Status::Failure;
    outcome.failure = std::move(why);
    return outcome;
}

}  // namespace

HeadlessSession sessionOf(const ScenarioOptions& options, const GameEntry& game) {
    HeadlessSession session;
    session.game = game;
    session.dataFolder = options.dataFolder;
    session.locale = options.locale;
    session.framesPerSecond = options.framesPerSecond;
    session.seed = options.seed.value_or(0);
    session.streamingAssets = options.streamingAssets;
    return session;
}

ScenarioOutcome runScenario(const ScenarioScript& script, const ScenarioOptions& options, const GameEntry& game,
                            std::ostream& out) {
    try {
        Engine engine(EngineConfig{options.framesPerSecond, options.seed.value_or(script.seed.value_or(0))});
        engine.log().setEcho(false);  // the trace has every record
        if (game.registerScenes) game.registerScenes(engine);
        const std::string first = firstSceneOf(script, game);
        if (!engine.hasScene(first)) {
            if (!script.scene) return failure("the app's first scene '" + first + "' is not registered");
            ScenarioOutcome outcome;
            outcome.status = ScenarioOutcome::Status::ScriptError;
            outcome.errors.push_back(ScenarioError{script.sceneLine, "unknown scene '" + first + "'"});
            return outcome;
        }
        // Checked here because setFixed below takes the date as it is given.
        if (!PlatformClock::isValid(options.date)) return failure("the date is not a real date");

        TraceWriter trace(engine, out);
        // Attached before the session opens, so that what opening it logs can reach the trace.
        trace.attach();
        std::string problem;
        if (!openSession(engine, options.dataFolder, options.locale, options.streamingAssets, problem))
            return failure(problem);
        engine.clock().setFixed(options.date);
        // Must follow openSession, which loads the store, and precede the first scene, which may
        // read it.
        presetStore(engine.prefs(), script);

        engine.loadScene(first);
        engine.applyPendingSceneChanges();
        {
            // The block ends the player's life before detach and shutdown, because its destructor
            // still calls into the engine.
            ScenarioPlayer player(engine, script, &trace);
            for (;;) {
                engine.runFrame();
                // Tested after the frame, so at least one frame runs and the frame of an `end` is
                // completed.
                if (player.ended() || engine.app().quitRequested() || player.settled()) break;
            }
            trace.writeDump();
        }
        trace.detach();
        engine.shutdown();
        out.flush();
        // Stream errors stick, so this one test after the flush covers the writes before it.
        if (!out) return failure("the trace could not be written");
        // The trace has the error itself; the run says it did not keep what it played.
        if (const std::string unsaved = unsavedData(engine); !unsaved.empty())
            return failure("the data folder '" + options.dataFolder.string() + "' could not be written: " + unsaved +
                           " not saved");
        return ScenarioOutcome{};
    } catch (const std::exception& e) {
        return failure(std::string("internal failure: ") + e.what());
    }
}

}  // namespace ju
