// What a run does to the missions: every kind's progress rule, on a track and a runner of their own.

#include <gtest/gtest.h>

#include "headless_world.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "runner/data/missions.h"
#include "runner/run/character_collider.h"
#include "runner/run/character_input_controller.h"
#include "runner/run/mission_progress.h"
#include "runner/run/obstacle.h"
#include "runner/run/track_manager.h"

namespace ju::runner {
namespace {

// Checks how missions turn the state of a run into progress. Tests set distance, speed, coins or
// the runner's moves, then call MissionUpdate(), which is given only the mission and the track, so
// the two objects must be linked before use. MissionRunStart() comes before the updates of each
// run. The first fixture sets values directly on a bare track and runner, while the second adds
// colliders and steps the world for barrier jumps.
class MissionsTest : public ::testing::Test {
protected:
    MissionsTest() {
        world.load("Run", [&](Scene& scene) {
            track = &scene.createObject("Track").addComponent<TrackManager>();
            runner = &scene.createObject("Runner").addComponent<CharacterInputController>();
        });
        // The links go both ways. Missions about coins and sliding get no runner as an argument
        // and depend on the one set on the track.
        track->characterController = runner;
        runner->trackManager = track;
    }
    // The target is far above what the tests reach, so progress can be read without the mission
    // completing. Tests about completion lower max themselves.
    static std::unique_ptr<MissionBase> make(MissionType type) {
        auto mission = MissionBase::GetNewMissionFromType(type);
        mission->max = 1000000.0f;
        return mission;
    }

    ju::test::HeadlessWorld world;
    TrackManager* track = nullptr;
    CharacterInputController* runner = nullptr;
};

TEST_F(MissionsTest, SingleRunAndMultiplierCountTheCurrentRunOnly) {
    auto run = make(MissionType::SINGLE_RUN);
    run->max = 500.0f;
    auto multiplier = make(MissionType::MULTIPLIER);
    MissionRunStart(*run, *track);
    MissionRunStart(*multiplier, *track);
    track->setWorldDistance(620.0f);
    track->setSpeed(10.0f);  // top speed: x5
    // Must run before MissionUpdate(): the mission takes the multiplier from the track, which
    // would otherwise not yet reflect the new speed.
    track->UpdateMultiplier();
    MissionUpdate(*run, *track);
    MissionUpdate(*multiplier, *track);
    EXPECT_TRUE(run->isComplete());
    EXPECT_EQ(multiplier->progress, 5.0f);

    track->setSpeed(5.0f);  // slower: the best of the run stays
    track->UpdateMultiplier();
    MissionUpdate(*multiplier, *track);
    EXPECT_EQ(multiplier->progress, 5.0f);

    // The next fresh run starts again from nothing, claimed or not.
    MissionRunStart(*run, *track);
    MissionRunStart(*multiplier, *track);
    EXPECT_EQ(run->progress, 0.0f);
    EXPECT_EQ(multiplier->progress, 0.0f);
}

TEST_F(MissionsTest, TheDoublingPowerUpCountsForTheMultiplierMission) {
    auto mission = make(MissionType::MULTIPLIER);
    // Between the plain multiplier of 3 and the doubled 6, so the mission can complete only
    // through the added modifier.
    mission->max = 5.0f;
    MissionRunStart(*mission, *track);
    track->setSpeed(7.5f);
    track->UpdateMultiplier();
    EXPECT_EQ(track->multiplier(), 3);
    track->addMultiplyModifier(nullptr, [](int m) { return m * 2; });
    track->UpdateMultiplier();
    EXPECT_EQ(track->multiplier(), 6);
    MissionUpdate(*mission, *track);
    EXPECT_TRUE(mission->isComplete());
}

TEST_F(MissionsTest, PickupAddsOrdinaryCoinsOverRuns) {
    auto mission = make(MissionType::PICKUP);
    MissionRunStart(*mission, *track);
    // setCoins() gives the run's total so far, not a gain. The mission must add the differences:
    // five steps of 50 make 250, whereas adding the totals would make 750.
    for (int coins = 0; coins <= 250; coins += 50) {
        runner->setCoins(coins);
        MissionUpdate(*mission, *track);
    }
    runner->setPremium(9);  // premium pickups are not coins
    MissionUpdate(*mission, *track);
    EXPECT_EQ(mission->progress, 250.0f);

    // Back to 0 before MissionRunStart(), so the new run counts all 300 of its coins and progress
    // goes from 250 to 550. Measured from the old total, only 50 would be added.
    runner->setCoins(0);  // a fresh run
    MissionRunStart(*mission, *track);
    runner->setCoins(300);
    MissionUpdate(*mission, *track);
    EXPECT_EQ(mission->progress, 550.0f);
}

TEST_F(MissionsTest, SlidingCountsOnlyTheDistanceSlid) {
    auto mission = make(MissionType::SLIDING);
    // Set before the run starts for the mission, so these first 100 units are not taken for
    // distance slid.
    track->setWorldDistance(100.0f);
    MissionRunStart(*mission, *track);
    auto runTo = [&](float distance) {
        track->setWorldDistance(distance);
        MissionUpdate(*mission, *track);
    };
    // The slide to 110 gives 5 + 5, the stretch to 115 gives nothing and the slide to 125 gives
    // 10, in all 20. The stretch without sliding must still move the point measured from, or the
    // last step would add 15.
    runner->Slide();
    runTo(105.0f);
    runTo(110.0f);
    runner->StopSliding();
    runTo(115.0f);
    runner->Slide();
    runTo(125.0f);
    EXPECT_FLOAT_EQ(mission->progress, 20.0f);
    runner->Jump();  // a jump ends the slide
    runTo(130.0f);
    EXPECT_FLOAT_EQ(mission->progress, 20.0f);
}

/// An obstacle on one or two lanes: never a barrier to jump.
using Barricade = SimpleBarricade;

// A runner with a collider box and three obstacles in its lane, placed far enough apart that
// hold() can put the runner at one, or between them, at will.
class BarrierJumpTest : public ::testing::Test {
protected:
    BarrierJumpTest() {
        world.load("Run", [&](Scene& scene) {
            track = &scene.createObject("Track").addComponent<TrackManager>();
            Object& runnerObject = scene.createObject("Runner");
            runnerObject.transform().setPosition(Vec3(0, 1, 0));  // the runner's place on the track
            runner = &runnerObject.addComponent<CharacterInputController>();
            // A child of the runner, so hold() moves the box along by moving the runner alone.
            Object& box = scene.createObject("CharacterCollider", &runnerObject);
            box.transform().setLocalPosition(Vec3(0, 0.5f, 0));
            box.addComponent<BoxCollider>().size = Vec3(1.0f, 1.0f, 1.0f);
            runner->characterCollider = &box.addComponent<CharacterCollider>();
            // The obstacles stand at z 0, 40 and 80, which leaves z 20 free for the check with
            // nothing under the runner.
            barrier = &obstacle<AllLaneObstacle>(scene, "Barrier", Vec3(0, 0.5f, 0));
            barricade = &obstacle<Barricade>(scene, "Barricade", Vec3(0, 0.5f, 40));
            secondBarrier = &obstacle<AllLaneObstacle>(scene, "Barrier2", Vec3(0, 0.5f, 80));
        });
        track->characterController = runner;
        runner->trackManager = track;
        track->StartMove(true);  // a jump lasts only while the track moves
        world.step();
        mission = MissionBase::GetNewMissionFromType(MissionType::OBSTACLE_JUMP);
        mission->max = 20.0f;
        MissionRunStart(*mission, *track);
    }
    // Kind decides whether a jump may count; position aside, the objects are built alike, so a
    // barricade differs from a barrier only in its type. The scene keeps the object, and the
    // fixture stores just its address.
    template <class Kind>
    static Object& obstacle(Scene& scene, const char* name, const Vec3& at) {
        Object& o = scene.createObject(name);
        o.transform().setPosition(at);
        o.addComponent<BoxCollider>().size = Vec3(3.0f, 1.0f, 0.3f);  // across all three lanes
        o.addComponent<Kind>();
        return o;
    }
    /// moves the runner along the track and updates the mission over a few frames there
    void hold(float z, int frames = 10) {
        runner->transform().setPosition(Vec3(0, 1, z));
        // The world advances with the runner in its new place before the mission first looks
        // there.
        world.simulate(0.05);
        // Repeated updates at one spot are the point: a barrier counted on every update would add
        // up to ten instead of one.
        for (int i = 0; i < frames; ++i) {
            MissionUpdate(*mission, *track);
            world.step();
        }
    }

    ju::test::HeadlessWorld world;
    // This and the pointers below refer to objects in the world's scene and are valid only as long
    // as the world is.
    TrackManager* track = nullptr;
    CharacterInputController* runner = nullptr;
    Object* barrier = nullptr;
    Object* barricade = nullptr;
    Object* secondBarrier = nullptr;
    std::unique_ptr<MissionBase> mission;
};

TEST_F(BarrierJumpTest, OneBarrierJumpedCountsOnceHoweverLongItIsUnderTheRunner) {
    hold(0.0f);
    EXPECT_EQ(mission->progress, 0.0f) << "running into it is not jumping it";
    runner->Jump();
    hold(0.0f);
    EXPECT_EQ(mission->progress, 1.0f);
    // Moved by 0.1, the runner is still at the same barrier, whose box is 0.3 deep, so the count
    // stays at 1.
    hold(0.1f);
    EXPECT_EQ(mission->progress, 1.0f);
    hold(20.0f);  // nothing under the runner
    EXPECT_EQ(mission->progress, 1.0f);
    hold(40.0f);  // a barricade is no barrier
    EXPECT_EQ(mission->progress, 1.0f);
    // No second Jump() is called; the one above is still expected to hold here, and a different
    // barrier brings the count to 2.
    hold(80.0f);
    EXPECT_EQ(mission->progress, 2.0f);

    // A fresh run forgets the last barrier; progress adds up over runs.
    MissionRunStart(*mission, *track);
    // The very barrier counted last. It counts again, making 3, only because the new run has
    // cleared the memory of it.
    hold(80.0f);
    EXPECT_EQ(mission->progress, 3.0f);
}

}  // namespace
}  // namespace ju::runner
