#pragma once
// The run's objects as the run scene wires them (runner, collider, shadow, camera, clouds, sky,
// track manager, power-up database), with the player data and the catalogues loaded from the
// shipped bundles: what the run tests and the runner benchmarks play on.

#include <filesystem>
#include <string>

#include "platform/asset_bundles.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/view.h"
#include "runner/run/character_collider.h"
#include "runner/run/character_input_controller.h"
#include "runner/run/consumable_database.h"
#include "runner/content/asset_bundles_database_handler.h"
#include "runner/data/player_data.h"
#include "runner/run/theme_database.h"
#include "runner/run/track_manager.h"

namespace ju::runner::test {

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
        auto op = engine.service<AssetBundleManager>().loadAssetAsync("consumables", "consumableDatabase");
        for (int i = 0; i < 5 && !op->isDone; ++i) engine.runFrame();
        if (!op->asset) {
            error = op->error;
            return false;
        }
        // the run scene's database lists the shipped pickups
        database->consumbales = op->asset->getComponent<ConsumableDatabase>()->consumbales;
        database->Load();
        return true;
    }

    void build(Scene& scene) {
        Object& trackObject = scene.createObject("TrackManager");
        track = &trackObject.addComponent<TrackManager>();
        database = &scene.createObject("Consumables").addComponent<ConsumableDatabase>();
        Object& runner = scene.createObject("CharacterRunner");
        controller = &runner.addComponent<CharacterInputController>();
        runner.addComponent<AudioSource>().playOnAwake = false;
        Object& slot = scene.createObject("CharacterSlot", &runner);
        auto& box = slot.addComponent<BoxCollider>();
        box.size = Vec3(0.5f, 1.0f, 0.5f);
        box.center = Vec3(0.0f, 0.5f, 0.0f);
        box.isTrigger = true;
        auto& body = slot.addComponent<Rigidbody>();
        body.isKinematic = true;
        body.useGravity = false;
        slot.addComponent<AudioSource>().playOnAwake = false;
        collider = &slot.addComponent<CharacterCollider>();
        collider->controller = controller;
        Object& power = scene.createObject("PowerupSource", &runner);
        controller->powerupSource = &power.addComponent<AudioSource>();
        controller->powerupSource->playOnAwake = false;
        controller->characterCollider = collider;
        controller->blobShadow = &scene.createObject("BlobShadow");
        Object& camera = scene.createObject("Main Camera");
        camera.setTag("MainCamera");
        camera.addComponent<Camera>();
        camera.transform().setPosition(Vec3(0.0f, 3.0f, -4.0f));
        clouds = &scene.createObject("Clouds").transform();
        sky = &scene.createObject("Sky").addComponent<MeshFilter>();
        track->characterController = controller;
        track->consumableDatabase = database;
        track->parallaxRoot = clouds;
        track->skyMeshFilter = sky;
        trackObject.setActive(false);  // the run's objects wake with Begin
        runner.setActive(false);
    }
};

}  // namespace ju::runner::test
