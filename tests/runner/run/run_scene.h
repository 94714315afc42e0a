#pragma once
// The run's world as the runner's scene builds it (runner, collider, shadow, camera, clouds, sky,
// track manager, power-up database) in a scene of its own, with the player data and the
// catalogues loaded from the shipped bundles: what the run tests and the runner benchmarks play on.

#include <filesystem>
#include <string>

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/view.h"
#include "runner/content/asset_bundles_database_handler.h"
#include "runner/data/player_data.h"
#include "runner/run/character_collider.h"
#include "runner/run/character_input_controller.h"
#include "runner/run/consumable_database.h"
#include "runner/run/theme_database.h"
#include "runner/run/track_manager.h"
#include "scenes/runner_world.h"

namespace ju::runner::test {

/// Where the window's mixer would take the sounds: nothing is kept, so what a frame allocates is
/// the game's own (the headless recorder keeps a copy of every play's names).
class SilentSpeaker final : public AudioBackend {
public:
    void startVoice(const VoiceStart&) override {}
    void stopVoice(VoiceId) override {}
    void setVoiceGain(VoiceId, float) override {}
    void setPaused(bool) override {}
};

struct RunScene {
    TrackManager* track = nullptr;
    ConsumableDatabase* database = nullptr;
    CharacterInputController* controller = nullptr;
    CharacterCollider* collider = nullptr;
    Transform* clouds = nullptr;
    MeshFilter* sky = nullptr;

    /// Loads the "Run" scene, the player data (in `dataFolder`) and the shipped catalogues and
    /// power-ups, running frames until they are in. False with `error` set when they are not.
    bool load(Engine& engine, const std::filesystem::path& streamingAssets, const std::filesystem::path& dataFolder,
              std::string& error) {
        engine.app().setPersistentDataPath(dataFolder);
        engine.app().setStreamingAssetsPath(streamingAssets);
        engine.registerScene("Run", [this](Scene& scene) { build(scene); });
        engine.loadScene("Run");
        engine.applyPendingSceneChanges();
        AssetBundlesDatabaseHandler::CreatePlayerData(engine);
        for (int i = 0; i < 60 && !ThemeDatabase::loaded(engine); ++i) engine.runFrame();
        if (!ThemeDatabase::loaded(engine)) {
            error = "the catalogues did not load";
            return false;
        }
        if (database->consumbales.empty()) {
            error = "the run's world lists no power-ups";
            return false;
        }
        database->Load();
        return true;
    }

    void build(Scene& scene) {
        const scenes::RunWorld world = scenes::buildRunWorld(scene);
        track = world.track;
        database = world.database;
        controller = world.controller;
        collider = controller->characterCollider;
        clouds = track->parallaxRoot;
        sky = track->skyMeshFilter;
    }
};

}  // namespace ju::runner::test
