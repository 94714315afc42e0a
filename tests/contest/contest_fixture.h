#pragma once
// The contest stage, loaded headless with a fixed seed, and the ways a test plays it: the start
// button, the jump key and the pad as a finger works them, and gate entries delivered straight
// to the contest controller where a test is about the rules rather than the jump.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "character/advanced_walker_controller.h"
#include "contest/player_colidcheck.h"
#include "headless_world.h"
#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/pointer_ids.h"
#include "platform/touch_input.h"
#include "platform/ui.h"
#include "results/result_page_script.h"
#include "scenes/game_scenes.h"

namespace ju::contest {
/// Reaches the controller's private steps for tests of the rival's draw.
class ContestTestAccess {
public:
    static void drawRivalTry(playerColidcheck& c) { c.AIResttingFunction(); }
    static void releaseRival(playerColidcheck& c) { c.AIAutostartingFunc(); }
};
}  // namespace ju::contest

namespace ju::test {

/// Counts audio plays per clip, from the engine's observer.
class PlayCounter : public EngineObserver {
public:
    void onAudioPlay(const Object&, std::string_view clip) override { plays.emplace_back(clip); }
    int count(std::string_view clip) const {
        int n = 0;
        for (const auto& p : plays) n += p == clip ? 1 : 0;
        return n;
    }
    std::vector<std::string> plays;
};

/// Runs queued inputs in the next frame's input slot, where a finger's touches arrive (after that
/// frame's physics steps, before the character samples the jump key).
class InputSlot : public Subsystem {
public:
    void onInput() override {
        for (auto& f : m_queued) f();
        m_queued.clear();
    }
    void queue(std::function<void()> f) { m_queued.push_back(std::move(f)); }

private:
    std::vector<std::function<void()>> m_queued;
};

class ContestStage : public ::testing::Test {
protected:
    explicit ContestStage(uint64_t seed = 1) : world(60, seed) { world.engine.addSubsystem(&input); }
    ~ContestStage() override { world.engine.removeSubsystem(&input); }

    void SetUp() override {
        world.engine.setObserver(&sounds);
        ju::scenes::registerTopDownScene(world.engine);
        world.engine.loadScene("TopDownScene");
        world.engine.applyPendingSceneChanges();
        world.step();  // frame 0: every component started
        contest = world.engine.findObject("GameController")->getComponent<ju::contest::playerColidcheck>();
        walker = find("OriginalCharacter").getComponent<ju::character::AdvancedWalkerController>();
        result = world.engine.findObject("ResultPage")->getComponent<ju::results::ResultPageScript>();
        ASSERT_NE(contest, nullptr);
        ASSERT_NE(walker, nullptr);
    }
    void TearDown() override { world.engine.setObserver(nullptr); }

    Object& find(const std::string& name) {
        Object* o = world.engine.findObject(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    bool shown(const std::string& name) { return find(name).activeSelf(); }
    Prefs& store() { return world.engine.prefs(); }
    bool animBool(const std::string& object, const std::string& param) {
        return find(object).getComponent<Animator>()->getBool(param);
    }
    std::string text(const std::string& name) { return find(name).getComponent<Label>()->text(); }

    void pressStart() { find("StartingButtonPass").getComponent<Button>()->click(); }
    /// the jump key and the pad, as a finger works them: in the next frame's input slot
    void holdJumpKey(bool held) {
        input.queue([this, held] { world.engine.service<TouchInput>().setJumpKeyHeld(held); });
    }
    /// A finger tapping the point, down and up in the next frame's input slot, as on a phone;
    /// returns the name of what the finger landed on ("nothing" when nothing took it).
    std::string tapAt(Vec2 at) {
        std::string landed = "nothing";
        input.queue([this, at, &landed] {
            auto& touch = world.engine.service<TouchInput>();
            if (Object* o = touch.beginTouch(k_tapFinger, at)) landed = o->name();
            touch.endTouch(k_tapFinger, at);
        });
        world.step();
        return landed;
    }
    /// taps the middle of the shown button bound to `operation`, where it is on screen
    std::string tap(const std::string& operation) {
        for (Object* o : world.engine.allObjects())
            if (auto* b = o->getComponent<Button>(); b && b->boundTo(operation) && o->activeInHierarchy())
                return tapAt(uiBox(*o).center());
        ADD_FAILURE() << "no shown button bound to " << operation;
        return "nothing";
    }
    void axis(float vertical) {
        input.queue([this, vertical] { world.engine.service<TouchInput>().setAxis("Vertical", vertical); });
    }

    /// the character enters the volume with this tag, as the physics world would report it
    void enter(const std::string& tag) {
        static const char* const k_volumes[][2] = {{"StairFront", "StairFrontVolume"},
                                                   {"Stair", "StairVolume"},
                                                   {"Midgate", "MidgateVolume"},
                                                   {"WonGate", "WonGateVolume"},
                                                   {"Other", "UserFloor"}};
        for (const auto& v : k_volumes)
            if (tag == v[0]) {
                contest->onTriggerEntry(*find(v[1]).getComponent<Collider>());
                return;
            }
        FAIL() << "no volume tagged " << tag;
    }
    /// a clean try from the gates' point of view: the pass volume, then the finish
    void cleanTry() {
        enter("Midgate");
        world.step();
        enter("WonGate");
    }
    /// a fall onto the stair, confirmed once the fall check has waited
    void fallTry() {
        enter("Stair");
        world.simulate(0.1);
    }
    /// waits out the try reset that follows a scored try
    void waitForReset() { world.simulate(3.3); }

    static constexpr int k_tapFinger = pointer_ids::k_fixtureTap;
    HeadlessWorld world;
    InputSlot input;
    PlayCounter sounds;
    ju::contest::playerColidcheck* contest = nullptr;
    ju::character::AdvancedWalkerController* walker = nullptr;
    ju::results::ResultPageScript* result = nullptr;
};

}  // namespace ju::test
