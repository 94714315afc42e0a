// The track on the shipped content: segments and their geometry, the four obstacle kinds,
// coins and pickups, the run's score, speed, multiplier and rank, a second chance, and the
// teardown that leaves nothing behind.

#include <cmath>

#include "platform/random.h"
#include "run_fixture.h"
#include "runner/run/coin.h"
#include "runner/run/consumable.h"
#include "runner/run/obstacle.h"

namespace ju::runner {
namespace {

using test::RunFixture;

// ---------------------------------------------------------------- segment geometry

class SegmentTest : public ::testing::Test {
protected:
    // Builds a bent path of three points: A at the origin facing +z, B 10 units ahead turned by 45
    // degrees, C a further 6 across and 8 ahead turned by 90. Both legs are 10 long, so fractions
    // of the length are easy to check by hand.
    SegmentTest() {
        world.load("Run", [this](Scene& scene) {
            Object& o = scene.createObject("Segment");
            // The segment stays inactive until its path is complete. Activated earlier, it would
            // set itself up before pathParent and the points were in place.
            o.setActive(false);
            segment = &o.addComponent<TrackSegment>();
            Object& path = scene.createObject("Path", &o);
            segment->pathParent = &path.transform();
            Object& a = scene.createObject("A", &path);
            Object& b = scene.createObject("B", &path);
            Object& c = scene.createObject("C", &path);
            b.transform().setLocalPosition(Vec3(0, 0, 10));
            b.transform().setLocalEulerAngles(Vec3(0, 45, 0));
            // C is a child of Path, not of B, so its position counts from the origin: (6, 0, 18)
            // minus (0, 0, 10) is the 6-8-10 leg.
            c.transform().setLocalPosition(Vec3(6, 0, 18));
            c.transform().setLocalEulerAngles(Vec3(0, 90, 0));
            (void)a;
            o.setActive(true);
        });
    }
    ju::test::HeadlessWorld world;
    TrackSegment* segment = nullptr;
};

TEST_F(SegmentTest, PointsAlongThePathAreClampedAndInterpolated) {
    EXPECT_FLOAT_EQ(segment->worldLength(), 20.0f) << "10 + the 6-8-10 leg";
    // The constructor creates no such object, so the segment itself made this root when it was
    // activated.
    ASSERT_TRUE(segment->objectRoot);
    EXPECT_EQ(segment->objectRoot->object().name(), "ObjectRoot");
    EXPECT_EQ(segment->collectibleTransform->parent(), segment->objectRoot);
    struct Case {
        // Fraction of the whole path's length, not of a single leg; values outside 0 to 1 are
        // clamped to the ends.
        float t;
        Vec3 position;
        float yaw;  ///< degrees
    };
    // At 0.75 the point lies 15 of 20 units along, 5 into the second leg: halfway between B and C
    // is (3, 0, 14), and halfway between 45 and 90 degrees is 67.5. At -1 and 7 the result is the
    // first and the last point.
    for (const Case& c :
         {Case{-1.0f, Vec3(0, 0, 0), 0.0f}, Case{0.0f, Vec3(0, 0, 0), 0.0f}, Case{0.25f, Vec3(0, 0, 5), 22.5f},
          Case{0.5f, Vec3(0, 0, 10), 45.0f}, Case{0.75f, Vec3(3, 0, 14), 67.5f}, Case{1.0f, Vec3(6, 0, 18), 90.0f},
          Case{7.0f, Vec3(6, 0, 18), 90.0f}}) {
        Vec3 p;
        Quat q;
        segment->GetPointAt(c.t, p, q);
        EXPECT_NEAR(glm::length(p - c.position), 0.0f, 1e-4f) << "t " << c.t;
        // The yaw is read back from the rotated forward vector; atan2(x, z) gives 0 for +z and 90
        // for +x.
        const Vec3 forward = q * k_forward;
        EXPECT_NEAR(glm::degrees(std::atan2(forward.x, forward.z)), c.yaw, 1e-3f) << "t " << c.t;
    }
    Vec3 p;
    Quat q;
    segment->GetPointAt(1.0f, p, q);
    EXPECT_EQ(q, segment->pathParent->children().back()->rotation())
        << "the end takes the last point's rotation exactly";
    Vec3 w;
    segment->GetPointAtInWorldUnit(5.0f, w, q);
    EXPECT_NEAR(glm::length(w - Vec3(0, 0, 5)), 0.0f, 1e-4f) << "5 units is a quarter of 20";
}

// ---------------------------------------------------------------- obstacle kinds

class ObstacleTest : public RunFixture {
protected:
    /// a placed segment from the running track: the third, past the two safe ones
    TrackSegment& spawned() {
        // There is no wait for the start, so the track stands still in its countdown while a test
        // measures. The patrol test's 2.5 s fit into the countdown's 3.3 s.
        begin();
        world.step();
        return *track->segments()[2];
    }
    template <class T>
    T* obstacleTemplate(const char* name) {
        std::string error;
        const auto* assets = world.engine.service<AssetBundleManager>().loadBundle("themes/day", error);
        EXPECT_TRUE(assets) << error;
        // This is the component on the shared template, not on a copy: fields a test sets on it
        // carry over to what it spawns. It is null when the bundle did not load, so callers assert
        // on it before use.
        return assets ? assets->at(name)->getComponent<T>() : nullptr;
    }
    /// the copies the last spawn put under the segment's "ObjectRoot"
    template <class T>
    std::vector<T*> copiesOn(TrackSegment& segment) {
        // Collects each T below the root, whoever put it there. Tests that count copies therefore
        // first clear what the track spawned on its own.
        std::vector<T*> found;
        segment.objectRoot->object().getComponentsInChildren(found);
        return found;
    }
    /// lane (-1, 0, 1) of a copy on a straight segment along +z
    int laneOf(const Object& copy, TrackSegment& segment) {
        Vec3 p;
        Quat q;
        segment.GetPointAt(0.5f, p, q);
        // The offset from the segment's middle is projected on the path's right axis, then divided
        // by the lane width and rounded: with lanes 1 unit wide, -0.9 becomes lane -1. A copy
        // elsewhere along the segment gives the same answer as long as the path is straight.
        const float across = glm::dot(copy.transform().position() - p, q * k_right);
        return static_cast<int>(std::lround(across / track->laneOffset));
    }
};

TEST_F(ObstacleTest, APairOfBarricadesWrapsFromTheRightLaneToTheLeft) {
    auto* barricade = obstacleTemplate<SimpleBarricade>("bin");
    ASSERT_TRUE(barricade);
    TrackSegment& segment = spawned();
    struct Case {
        int count;
        int firstLane;
        std::vector<int> lanes;
    };
    // The second barricade goes one lane to the right of the first. From lane 1 that would be lane
    // 2, which does not exist, so it wraps to -1; from lane -1 it is simply 0.
    for (const Case& c : {Case{2, 1, {1, -1}}, Case{2, -1, {-1, 0}}, Case{1, 0, {0}}}) {
        // find a seed whose first two draws are this count and lane
        uint64_t seed = 1;
        for (;; ++seed) {
            // The probe repeats the first two draws Spawn() makes, count and then lane, with the
            // same ranges. If Spawn() draws in another order or takes another number first, this
            // search has to change with it.
            Random probe(seed);
            const int n = probe.rangeInt(1, 3);
            const int k = probe.rangeInt(-1, 2);
            if (n == c.count && k == c.firstLane) break;
        }
        // Children without an Obstacle are left alone, since the root also holds the segment's
        // collectibles.
        for (Transform* child : segment.objectRoot->children())
            if (child->object().getComponent<Obstacle>()) child->object().destroy();
        // Destruction is carried out by the frame, so one has to pass before the copies are
        // counted.
        world.step();
        // Seeded after that frame and directly before Spawn(), so nothing else can take the two
        // numbers the seed was chosen for.
        world.engine.random().seed(seed);
        barricade->Spawn(segment, 0.5f);
        std::vector<int> lanes;
        for (auto* copy : copiesOn<SimpleBarricade>(segment)) lanes.push_back(laneOf(copy->object(), segment));
        // Compared in spawn order, so {1, -1} also proves which barricade came first.
        EXPECT_EQ(lanes, c.lanes) << c.count << " from lane " << c.firstLane;
    }
}

TEST_F(ObstacleTest, APatrolSweepsRightToLeftAndBackInItsCycleTime) {
    auto* rat = obstacleTemplate<PatrollingObstacle>("rat");
    ASSERT_TRUE(rat);
    // The cycle time is drawn between these two; making them equal fixes it at 2 s whatever the
    // seed.
    rat->minTime = rat->maxTime = 2.0f;
    TrackSegment& segment = spawned();
    for (auto* copy : copiesOn<Obstacle>(segment)) copy->object().destroy();
    rat->Spawn(segment, 0.5f);
    auto copies = copiesOn<PatrollingObstacle>(segment);
    ASSERT_EQ(copies.size(), 1u);
    PatrollingObstacle& patrol = *copies[0];
    world.step();  // starts: to the right-hand lane
    // One cycle goes from lane 1 to lane -1 and back, 4 units in 2 s, hence 2 units/s.
    EXPECT_FLOAT_EQ(patrol.maxSpeed(), 2.0f) << "laneOffset 1, T = 2 s";
    EXPECT_EQ(laneOf(patrol.object(), segment), 1);
    EXPECT_FLOAT_EQ(patrol.animator->getFloat("SpeedRatio"), 0.5f / 2.0f) << "its run clip of 0.5 s over the cycle";
    // Half a second at 2 units/s is one lane, so the checks follow the patrol through 1, 0 and -1,
    // and a further full second brings it back to 1.
    runFor(0.5);
    EXPECT_EQ(laneOf(patrol.object(), segment), 0);
    runFor(0.5);
    EXPECT_EQ(laneOf(patrol.object(), segment), -1);
    runFor(1.0);
    EXPECT_EQ(laneOf(patrol.object(), segment), 1) << "back after one cycle";
    patrol.Impacted();
    // Taken right after the impact, with no frame in between, so the exact comparison below would
    // catch even one more frame of movement.
    const Vec3 stopped = patrol.transform().position();
    runFor(0.5);
    EXPECT_EQ(patrol.transform().position(), stopped) << "a hit patrol stands still";
    world.step();
    EXPECT_EQ(patrol.animator->currentStateName(), "Dead");
}

TEST_F(ObstacleTest, AMissileLaunchesOnlyFromTheNextSegmentAndOnlyWhileTheTrackMoves) {
    auto* car = obstacleTemplate<Missile>("car");
    ASSERT_TRUE(car);
    begin();
    world.step();
    std::vector<Missile*> missiles;
    for (size_t i = 0; i < 4; ++i) {
        car->Spawn(*track->segments()[i], 0.5f);
        auto copies = copiesOn<Missile>(*track->segments()[i]);
        // The track may have put a missile of its own on this segment, so the last one found is
        // taken as the copy just spawned.
        missiles.push_back(copies.back());
    }
    const Vec3 facing = missiles[0]->transform().forward();
    EXPECT_NEAR(facing.z, -1.0f, 1e-4f) << "it faces the oncoming runner";
    // Half a second lies well within the countdown, so even the missile on the next segment has to
    // wait.
    runFor(0.5);
    for (Missile* m : missiles) EXPECT_FALSE(m->isMoving()) << "nothing launches during the countdown";
    waitForStart();
    world.step();
    // The runner has just set off and is still on the first segment, so index 1 is the next one.
    EXPECT_FALSE(missiles[0]->isMoving()) << "not from the runner's own segment";
    EXPECT_TRUE(missiles[1]->isMoving()) << "from the next one";
    EXPECT_FALSE(missiles[2]->isMoving()) << "not from farther on";
    const Vec3 before = missiles[1]->transform().position();
    world.step();
    // Measured over a single frame: the missile covers its speed divided by the frame rate.
    EXPECT_NEAR(glm::length(missiles[1]->transform().position() - before),
                Missile::k_Speed / GameTime::k_framesPerSecond, 1e-4f);
    track->StopMove();
    const Vec3 paused = missiles[1]->transform().position();
    runFor(0.5);
    // Positions are compared exactly, since a held missile must not creep at all.
    EXPECT_EQ(missiles[1]->transform().position(), paused) << "a stopped track holds the missile";
}

// ---------------------------------------------------------------- the run

TEST_F(RunFixture, TheFirstTwoSegmentsAreSafeAndTheRestCarryPickupsOnFreeLanes) {
    begin();
    world.step();
    ASSERT_EQ(track->segments().size(), 10u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(
            track->segments()[i]->objectRoot->object().findChild("Collectibles")->transform().children().empty());
        // The one child left is the "Collectibles" holder checked above; an obstacle would be a
        // second.
        EXPECT_EQ(track->segments()[i]->objectRoot->children().size(), 1u) << "no obstacle on segment " << i;
    }
    int coins = 0;
    for (size_t i = 2; i < 10; ++i)
        coins += static_cast<int>(track->segments()[i]->collectibleTransform->children().size());
    EXPECT_GT(coins, 50);
    EXPECT_EQ(sky->mesh, "sky_day");
    // no coin shares a place with an obstacle
    auto& world3d = world.engine.service<Physics>().worldOf(track->object());
    // The mask has just bit 9 set, so the spheres are tested against that layer and do not report
    // the coins' neighbours on other layers. The loop starts at 2 because the first two segments
    // carry no coins.
    for (size_t i = 2; i < 10; ++i)
        for (Transform* coin : track->segments()[i]->collectibleTransform->children())
            EXPECT_FALSE(world3d.checkSphere(coin->position(), 0.4f, 1u << 9)) << "coin at " << coin->position().z;
    // a fresh run's countdown: 5 / 1.5 s at speed 0, then minimum speed
    EXPECT_FALSE(track->isMoving());
    EXPECT_GT(track->timeToStart(), 4.9f);
    // The countdown takes 5 / 1.5 = 3.33 s, so 3.2 s falls just short of its end and 0.2 s more
    // passes it.
    runFor(3.2);
    EXPECT_FALSE(track->isMoving());
    runFor(0.2);
    EXPECT_TRUE(track->isMoving());
    // A value of -1 means that no countdown is running.
    EXPECT_EQ(track->timeToStart(), -1.0f);
    EXPECT_NEAR(track->speed(), track->minSpeed, 0.05f) << "and then accelerating";
}

TEST_F(RunFixture, ScoreMultiplierAndSpeedFollowTheDistanceRun) {
    track->invincible = true;  // no obstacle stops the track here
    begin();
    waitForStart();
    struct Case {
        float speed;
        bool doubled;
        int multiplier;
    };
    // Over the range 5 to 10 the multiplier follows 1 + 4 * ratio: 7.5 has ratio 0.5 and gives 3,
    // 10 gives 5, and 20 is held at ratio 1 and gives 5 as well. The modifier works on that
    // result, so 3 becomes 6.
    for (const Case& c : {Case{5.0f, false, 1}, Case{7.5f, false, 3}, Case{7.5f, true, 6}, Case{10.0f, false, 5},
                          Case{20.0f, false, 5}}) {
        track->setSpeed(c.speed);
        // A modifier is registered under an owner, here the test itself, and removed by the same
        // owner. It shows in multiplier() once UpdateMultiplier() has run.
        if (c.doubled) track->addMultiplyModifier(this, [](int m) { return m * 2; });
        track->UpdateMultiplier();
        EXPECT_EQ(track->multiplier(), c.multiplier) << c.speed << (c.doubled ? " x2" : "");
        track->removeMultiplyModifier(this);
    }
    // distance turns into whole points times the multiplier
    const int before = track->score();
    // Speed times frame rate is chosen so that one frame covers exactly 0.4 units.
    track->setSpeed(0.4f * GameTime::k_framesPerSecond);
    track->addMultiplyModifier(this, [](int) { return 2; });
    track->UpdateMultiplier();
    const float maxSpeed = track->maxSpeed;
    track->maxSpeed = 100.0f;  // keep the speed where it is set for the two frames
    world.step();              // 0.4 units
    EXPECT_EQ(track->score(), before);
    // Neither frame covers a whole unit by itself: the 0.4 left over is carried and 0.7 makes it
    // 1.1. That is one whole point, doubled by the modifier to 2.
    track->setSpeed(0.7f * GameTime::k_framesPerSecond);
    world.step();  // 0.7 more
    EXPECT_EQ(track->score(), before + 2);
    track->maxSpeed = maxSpeed;
    track->removeMultiplyModifier(this);

    // speed rises by 0.2 units/s² to the maximum and stays there
    track->setSpeed(track->minSpeed);
    // Ten seconds at 0.2 units/s² add 2. The next twenty would bring the gain to 6, more than the
    // range of 5, so the speed ends exactly on the maximum.
    runFor(10.0);
    EXPECT_NEAR(track->speed(), track->minSpeed + 2.0f, 0.05f);
    runFor(20.0);
    EXPECT_EQ(track->speed(), track->maxSpeed);
}

TEST_F(RunFixture, AnEmptySpeedRangeGivesRatioZeroNotANumber) {
    // With both ends equal the ratio would be a division by a range of zero, which has to yield 0
    // and not a NaN that spreads into the jump and the multiplier.
    track->minSpeed = track->maxSpeed = 6.0f;
    begin();
    controller->Jump();  // during the countdown: speed 0
    EXPECT_EQ(track->speedRatio(), 0.0f);
    waitForStart();
    runFor(1.0);
    EXPECT_EQ(track->speedRatio(), 0.0f);
    EXPECT_EQ(track->multiplier(), 1);
    track->minSpeed = 5.0f;
    track->maxSpeed = 10.0f;
    // Unclamped, 40 would give (40 - 5) / 5 = 7, and the speed of 0 below would give -1.
    track->setSpeed(40.0f);
    EXPECT_EQ(track->speedRatio(), 1.0f) << "clamped to [0, 1]";
    track->setSpeed(0.0f);
    EXPECT_EQ(track->speedRatio(), 0.0f);
}

TEST_F(RunFixture, RankRisesEveryThreeHundredUnitsWithOneSaveEach) {
    const auto saveFile = data.path() / "save.bin";
    begin();
    waitForStart();
    ASSERT_EQ(player().rank, 0);
    // Placed just under the limit: one frame near the minimum speed adds far less than the missing
    // unit, so the rank stays 0.
    track->setWorldDistance(299.0f);
    world.step();
    EXPECT_EQ(player().rank, 0);
    // The file is deleted before each step that is watched, so finding it afterwards proves a new
    // save and not an old one.
    std::filesystem::remove(saveFile);
    track->setWorldDistance(300.5f);
    world.step();
    EXPECT_EQ(player().rank, 1);
    ASSERT_TRUE(std::filesystem::exists(saveFile)) << "the rank is saved";
    std::filesystem::remove(saveFile);
    // A full second beyond 300 units brings no further save, because the rank does not change in
    // it.
    runFor(1.0);
    EXPECT_FALSE(std::filesystem::exists(saveFile)) << "once";
    track->setWorldDistance(600.5f);
    world.step();
    EXPECT_EQ(player().rank, 2);
    EXPECT_TRUE(std::filesystem::exists(saveFile));
}

TEST_F(RunFixture, ASecondChanceKeepsTheRunCountsDownAndStartsInvincible) {
    begin();
    waitForStart();
    runFor(5.0);
    controller->StopMoving();
    // Read after the runner has stopped, so the values cannot grow before they are compared with
    // those of the second chance.
    const int score = track->score();
    const float distance = track->worldDistance();
    const auto* first = track->segments().front();
    ASSERT_GT(score, 0);
    // The flag has to be set before begin(), which otherwise would start a fresh run with a new
    // track and a score of zero.
    track->setRerun(true);
    begin();
    EXPECT_EQ(track->score(), score);
    EXPECT_EQ(track->worldDistance(), distance);
    // Compares addresses: the very same segment object must still lead the track, not one that
    // merely looks like it.
    EXPECT_EQ(track->segments().front(), first) << "the track stays";
    EXPECT_GT(track->timeToStart(), 4.9f);
    EXPECT_FALSE(track->isMoving());
    waitForStart();
    EXPECT_NEAR(track->speed(), track->minSpeed, 0.01f);
    EXPECT_TRUE(collider->invincible());
    // 1.9 s and then 0.2 s more bracket the 2 seconds of invincibility from both sides.
    runFor(1.9);
    EXPECT_TRUE(collider->invincible());
    runFor(0.2);
    EXPECT_FALSE(collider->invincible()) << "for 2 seconds";
}

TEST_F(RunFixture, PowerUpsAppearOnceTheirChanceIsCertain) {
    begin();
    waitForStart();
    // The chance of a power-up grows with the time since the last one, so a very large value makes
    // it certain at the first free place.
    track->setTimeSincePowerup(2000.0f);
    TrackSegment& last = *track->segments().back();
    // Called directly on a segment that already exists, so the test need not wait for the track to
    // lay a new one.
    track->SpawnCoinAndPowerup(last);
    int pickups = 0;
    for (Transform* child : last.transform().children())
        if (child->object().getComponent<Consumable>()) ++pickups;
    // every shipped power-up may spawn, so the first free place takes one, and only one
    EXPECT_EQ(pickups, 1);
    // The timer going back to 0 is what keeps the remaining places on the segment from taking a
    // power-up too.
    EXPECT_EQ(track->timeSincePowerup(), 0.0f);
}

TEST_F(RunFixture, TheSameSeedBuildsTheSameTrack) {
    auto layout = [](TrackManager& t) {
        std::vector<std::string> names;
        // A negative x scale marks a mirrored segment; the "~" makes it differ from the same
        // segment unmirrored.
        for (TrackSegment* s : t.segments())
            names.push_back(s->object().name() + (s->transform().localScale().x < 0 ? "~" : ""));
        return names;
    };
    begin();
    world.step();
    // This run has no fixed track seed, so just its length is checked at the end, not its order.
    const auto first = layout(*track);
    track->End();
    world.step();
    // The seed is set before begin() for both runs that are compared, so that it governs the
    // segments from the first one on.
    track->setTrackSeed(1234);
    begin();
    world.step();
    const auto seeded = layout(*track);
    track->End();
    world.step();
    track->setTrackSeed(1234);
    begin();
    world.step();
    EXPECT_EQ(layout(*track), seeded) << "a fixed seed replays";
    EXPECT_EQ(first.size(), 10u);
}

// ---------------------------------------------------------------- teardown and the coin pool

TEST_F(RunFixture, TheCoinPoolOwnsItsCopiesAcrossRuns) {
    begin();
    waitForStart();
    auto& pool = Coin::coinPool(world.engine);
    ASSERT_TRUE(pool);
    EXPECT_GE(pool->size(), 256u);
    // a coin picked up leaves its segment and is freed once, however often it is freed
    TrackSegment& segment = *track->segments()[3];
    Object& coin = segment.collectibleTransform->children().front()->object();
    const size_t freeBefore = pool->freeCount();
    EXPECT_TRUE(pool->Free(coin));
    // The second Free() refuses the coin and leaves the count at one more than before; listed
    // twice, the same coin could be handed out for two places.
    EXPECT_FALSE(pool->Free(coin));
    EXPECT_EQ(coin.parent(), nullptr);
    EXPECT_EQ(pool->freeCount(), freeBefore + 1);
    // a coin the magnet took off its segment goes back to the pool when the run ends
    Object& pulled = segment.collectibleTransform->children().front()->object();
    // The freed coin has left the segment, so front() is now a different one. Without a parent it
    // is no longer reached through its segment, and magnetCoins is the list that still ties it to
    // the run.
    pulled.transform().setParent(nullptr, true);
    collider->magnetCoins.push_back(&pulled);
    runFor(2.0);
    const Pooler* before = pool.get();
    track->End();
    world.step();
    EXPECT_EQ(pool->freeCount(), pool->size()) << "every coin is back";
    EXPECT_FALSE(pulled.activeSelf());
    EXPECT_TRUE(collider->magnetCoins.empty());
    // Inactive objects are counted too, so this includes the copies resting in the pool.
    const int coinsAfterOneRun = countInScene<Coin>();
    // a second run on the same theme keeps the pool; one on another theme replaces it, copies and all
    begin();
    EXPECT_EQ(Coin::coinPool(world.engine).get(), before);
    track->End();
    world.step();
    player().themes.push_back("NightTime");
    // An index into the player's themes: the shipped default stays at 0 and the one just added is
    // at 1.
    player().usedTheme = 1;
    begin();
    world.step();
    // The new pool is recognised by the template it copies from, not by its address, since a
    // replaced pool's memory may be reused.
    EXPECT_NE(Coin::coinPool(world.engine)->original(),
              before == nullptr ? nullptr : ThemeDatabase::GetThemeData(world.engine, "Day")->collectibleTemplate);
    track->End();
    world.step();
    // A pool left behind would add at least 256 coins, far beyond the margin of 2.
    EXPECT_LE(countInScene<Coin>(), coinsAfterOneRun + 2) << "no run leaks its pool";
}

TEST_F(RunFixture, EndLeavesNothingOfTheRunAndGivesTheHeldPowerUpBack) {
    begin();
    waitForStart();
    runFor(3.0);
    Consumable* magnet = ConsumableDatabase::GetConsumbale(world.engine, ConsumableType::COIN_MAG);
    ASSERT_TRUE(magnet);
    // A separate copy goes into the inventory, as a real pickup would; ending the run destroys
    // what is held, and the template must survive that.
    Object& held = world.engine.instantiateInactive(magnet->object());
    controller->inventory = held.getComponent<Consumable>();
    // Ending the run in the middle of a slide shows that End() also restores the runner's box.
    controller->Slide();
    ASSERT_TRUE(controller->isSliding());
    const size_t objectsWithSegments = world.engine.allObjects().size();
    ASSERT_GT(objectsWithSegments, 0u);
    track->End();
    // Checked before the next frame, while the copy is marked for destruction but still there to
    // be asked.
    EXPECT_TRUE(held.destroyPending()) << "the held copy goes with the run";
    world.step();
    // The fresh player data holds no magnet, so a count of 1 can come from nothing but the held
    // one.
    EXPECT_EQ(player().consumables[ConsumableType::COIN_MAG], 1) << "and the player has it back";
    EXPECT_FALSE(controller->isSliding());
    EXPECT_EQ(collider->collider()->size, Vec3(0.5f, 1.0f, 0.5f)) << "the slide's box is undone";
    EXPECT_EQ(countInScene<TrackSegment>(), 0);
    EXPECT_TRUE(clouds->children().empty());
    EXPECT_FALSE(track->object().activeSelf());
    EXPECT_FALSE(controller->object().activeSelf());
    EXPECT_EQ(controller->character, nullptr);
    ASSERT_TRUE(mainCamera(world.engine));
    // The camera has to be detached from the runner's objects, which are switched off when the run
    // ends.
    EXPECT_EQ(mainCamera(world.engine)->object().parent(), nullptr) << "the camera is free again";
}

}  // namespace
}  // namespace ju::runner
