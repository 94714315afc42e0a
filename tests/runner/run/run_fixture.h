#pragma once
// A run on the shipped content, headless: the runner and the track manager as the run scene
// wires them, the player data in a fresh folder, the catalogues and power-ups loaded from the
// shipped bundles. Helpers read like a player's actions: begin(), swipe(), runFor().

#include <deque>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "headless_world.h"
#include "platform/asset_bundles.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/touch_input.h"
#include "platform/ui.h"
#include "platform/view.h"
#include "run_scene.h"
#include "runner/data/player_data.h"
#include "runner/run/character_collider.h"
#include "runner/run/character_input_controller.h"
#include "runner/run/consumable.h"
#include "runner/run/consumable_database.h"
#include "runner/run/theme_database.h"
#include "runner/run/track_manager.h"
#include "runner/run/track_segment.h"
#include "temp_folder.h"

namespace ju::runner::test {

/// Feeds touches in the input slot of the frames to come, as the window would.
class TouchScript final : public Subsystem {
public:
    explicit TouchScript(Engine& engine) : m_engine(engine) { engine.addSubsystem(this); }
    ~TouchScript() override { m_engine.removeSubsystem(this); }
    /// one step a frame, from the next frame on
    void queue(std::function<void(TouchInput&)> step) { m_steps.push_back(std::move(step)); }
    bool idle() const { return m_steps.empty(); }
    void onInput() override {
        if (m_steps.empty()) return;
        auto step = std::move(m_steps.front());
        m_steps.pop_front();
        if (step) step(m_engine.service<TouchInput>());
    }

private:
    Engine& m_engine;
    std::deque<std::function<void(TouchInput&)>> m_steps;
};

class RunFixture : public ::testing::Test {
protected:
    explicit RunFixture(uint64_t seed = 7) : world(60, seed) {
        std::string error;
        EXPECT_TRUE(scene.load(world.engine, std::string(JUMPUP_SOURCE_DIR) + "/content/streaming", data.path(), error))
            << error;
        track = scene.track;
        database = scene.database;
        controller = scene.controller;
        collider = scene.collider;
        clouds = scene.clouds;
        sky = scene.sky;
        touches = std::make_unique<TouchScript>(world.engine);
    }

    PlayerData& player() { return PlayerData::instance(world.engine); }
    /// a fresh run (or a second chance when the track says so); the countdown follows
    void begin() { ASSERT_TRUE(track->Begin()); }
    /// frames until the countdown is over and the runner moves
    void waitForStart() {
        for (int i = 0; i < 600 && !track->isMoving(); ++i) world.step();
        ASSERT_TRUE(track->isMoving());
    }
    void runFor(double seconds) { world.simulate(seconds); }
    /// a finger down at the screen's centre, moved by `travel` (canvas units) and lifted, one frame each
    void swipe(Vec2 travel) {
        const Vec2 from = k_canvasSize * 0.5f;
        const int finger = ++m_finger;
        touches->queue([=](TouchInput& t) { t.beginTouch(finger, from); });
        touches->queue([=](TouchInput& t) { t.moveTouch(finger, from + travel); });
        touches->queue([=](TouchInput& t) { t.endTouch(finger, from + travel); });
        for (int i = 0; i < 4; ++i) world.step();
    }
    /// a copy of a power-up template, as the loadout or a pickup gives it
    Consumable& powerUp(ConsumableType type) {
        Consumable* original = ConsumableDatabase::GetConsumbale(world.engine, type);
        EXPECT_TRUE(original);
        Object& copy = world.engine.instantiateInactive(original->object());
        copy.setActive(true);
        return *copy.getComponent<Consumable>();
    }
    /// the objects of the run's scene (templates apart) that carry a T, active or not
    template <class T>
    int countInScene() const {
        int n = 0;
        for (const auto& o : world.engine.findScene("Run")->objects())
            if (!o->destroyPending() && o->getComponent<T>()) ++n;
        return n;
    }

    ju::test::TempFolder data;
    ju::test::HeadlessWorld world;
    RunScene scene;
    LogCapture log{world.engine.log()};
    TrackManager* track = nullptr;
    ConsumableDatabase* database = nullptr;
    CharacterInputController* controller = nullptr;
    CharacterCollider* collider = nullptr;
    Transform* clouds = nullptr;
    MeshFilter* sky = nullptr;
    std::unique_ptr<TouchScript> touches;

private:
    int m_finger = 0;
};

}  // namespace ju::runner::test
