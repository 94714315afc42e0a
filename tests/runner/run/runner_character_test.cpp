// The runner on the shipped content: swipes into lanes, jumps and slides, the jump's arc over
// track distance, pickups, hits, lives, invincibility and the death record.

#include <cmath>

#include "platform/render_settings.h"
#include "run_fixture.h"
#include "runner/data/character.h"
#include "runner/run/coin.h"
#include "runner/run/obstacle.h"

namespace ju::runner {
namespace {

using test::RunFixture;

// The tests here share one pattern: begin a run, wait out the countdown, then drive the controller
// or put an obstacle on the runner and step frames until the effect can be read. The track's own
// obstacles are kept from hurting the runner, so a test that wants a hit turns that protection off
// after the run has started and supplies the obstacle itself.
class RunnerTest : public RunFixture {
protected:
    RunnerTest() {
        track->invincible = true;  // only the tests' own hits land
    }
    // An ASSERT inside begin() or waitForStart() returns from that helper alone, so a run that
    // fails to start is reported there while the test body goes on.
    void start() {
        begin();
        waitForStart();
    }
    /// an obstacle template of the day theme copied next to the runner
    Object& obstacleAtRunner(const char* name) {
        std::string error;
        const auto* assets = world.engine.service<AssetBundleManager>().loadBundle("themes/day", error);
        // The copy is instantiated inactive, moved, and then activated, so it first comes alive
        // already overlapping the runner and not at the template's place.
        Object& copy = world.engine.instantiateInactive(*assets->at(name));
        copy.transform().setPosition(collider->transform().position());
        copy.setActive(true);
        return copy;
    }
};

TEST_F(RunnerTest, SwipesChangeLanesJumpAndSlide) {
    const float w = k_canvasWidth;
    struct Case {
        const char* what;
        Vec2 travel;
        int lane;  ///< after the swipe, from the middle lane
        bool jumping;
        bool sliding;
    };
    // Travel is given as fractions of the canvas width, for the vertical swipes too. The last case
    // drifts 0.01 of the width sideways while going down 0.2, so the larger part has to win: the
    // runner slides and stays in lane 1.
    const Case cases[] = {
        {"a swipe of 0.5 % of the width does nothing", Vec2(0.005f * w, 0.0f), 1, false, false},
        {"right", Vec2(0.2f * w, 0.0f), 2, false, false},
        {"left", Vec2(-0.2f * w, 0.0f), 0, false, false},
        {"a diagonal with equal parts changes lane", Vec2(0.1f * w, 0.1f * w), 2, false, false},
        {"up jumps", Vec2(0.0f, 0.2f * w), 1, true, false},
        {"down slides", Vec2(0.01f * w, -0.2f * w), 1, false, true},
    };
    start();
    for (const Case& c : cases) {
        // A case can leave the runner jumping, sliding or in an outer lane. All of that is undone
        // first, with the lane walked back one step at a time, so the expected lane can be stated
        // from the middle.
        controller->StopJumping();
        controller->StopSliding();
        while (controller->currentLane() != 1) controller->ChangeLane(controller->currentLane() < 1 ? 1 : -1);
        // swipe() steps four frames for its three touch events, so the finger is already lifted
        // when the results are read.
        swipe(c.travel);
        EXPECT_EQ(controller->currentLane(), c.lane) << c.what;
        EXPECT_EQ(controller->isJumping(), c.jumping) << c.what;
        EXPECT_EQ(controller->isSliding(), c.sliding) << c.what;
    }
    // at the right edge a swipe right does nothing; a stopped track changes no lane
    controller->StopJumping();
    controller->StopSliding();
    // The last case ended in the middle lane, so one step right reaches the edge, lane 2.
    controller->ChangeLane(1);
    ASSERT_EQ(controller->currentLane(), 2);
    swipe(Vec2(0.2f * w, 0.0f));
    EXPECT_EQ(controller->currentLane(), 2);
    track->StopMove();
    swipe(Vec2(-0.2f * w, 0.0f));
    EXPECT_EQ(controller->currentLane(), 2) << "no lane change while stopped";
    // Lane changes are refused while the track is stopped, so it has to move again before the next
    // call can take effect.
    track->StartMove(false);
    // the model heads for its lane at laneChangeSpeed
    controller->ChangeLane(-1);
    // Going left from lane 2 gives lane 1, whose offset is zero. The target is compared, not the
    // model's place, because the model needs time to get there.
    EXPECT_EQ(controller->targetPosition(), Vec3(0.0f));
}

TEST_F(RunnerTest, AJumpSpansTwoUnitsAtMinimumSpeedAndFourAtMaximumPeakingMidway) {
    start();
    struct Case {
        float speed;
        float length;
    };
    for (const Case& c : {Case{5.0f, 2.0f}, Case{10.0f, 4.0f}}) {
        track->setSpeed(c.speed);
        const float keep = track->maxSpeed;
        controller->laneChangeSpeed = 1000.0f;  // the model follows its target at once
        controller->Jump();
        ASSERT_TRUE(controller->isJumping());
        const float start = track->worldDistance();
        float peak = 0.0f;
        float peakAt = 0.0f;
        // The bound of 10 units ends the loop if a jump fails to finish; the longer expected jump
        // is 4 units.
        while (controller->isJumping() && track->worldDistance() - start < 10.0f) {
            if (c.speed == 5.0f) track->setSpeed(5.0f);  // hold the minimum: the track accelerates
            world.step();
            const float y = collider->transform().localPosition().y;
            if (y > peak) {
                peak = y;
                peakAt = track->worldDistance() - start;
            }
        }
        const float length = track->worldDistance() - start;
        // The end of the jump is noticed at a frame boundary, so the measured length may be off by
        // the distance covered in one frame, plus 0.05.
        EXPECT_NEAR(length, c.length, c.speed / GameTime::k_framesPerSecond + 0.05f) << "at speed " << c.speed;
        EXPECT_NEAR(peak, 1.2f, 0.01f);
        // The arc is symmetrical over distance, not time: the top is expected 1 unit into the
        // 2-unit jump and 2 units into the 4-unit one.
        EXPECT_NEAR(peakAt, c.length / 2.0f, c.speed / GameTime::k_framesPerSecond + 0.05f);
        track->maxSpeed = keep;
    }
    // swiping down during a jump ends it and slides at once
    controller->Jump();
    controller->Slide();
    EXPECT_FALSE(controller->isJumping());
    EXPECT_TRUE(controller->isSliding());
    EXPECT_FLOAT_EQ(collider->collider()->size.y, 0.5f) << "the box halves for the slide";
}

TEST_F(RunnerTest, ANewRunStopsASlideOrJumpCarriedFromTheLast) {
    start();
    // Slide, jump, slide passes through both states and ends in a slide, so Init() has a shrunken
    // box to put back.
    controller->Slide();
    controller->Jump();
    controller->Slide();
    ASSERT_TRUE(controller->isSliding());
    controller->Init();
    EXPECT_FALSE(controller->isSliding());
    EXPECT_FALSE(controller->isJumping());
    EXPECT_EQ(collider->collider()->size, Vec3(0.5f, 1.0f, 0.5f));
    // Centre 0.5 with height 1 puts the bottom of the box at y = 0, so both size and centre have
    // to be restored for the runner to stand on the ground.
    EXPECT_EQ(collider->collider()->center, Vec3(0.0f, 0.5f, 0.0f));
    // jumping or sliding at speed 0 (the countdown) is no division of 0 by 0
    track->End();
    world.step();
    // No waitForStart() here: the jump has to fall into the countdown, while the speed is still 0.
    begin();
    controller->Jump();
    world.step();
    EXPECT_FALSE(std::isnan(collider->transform().localPosition().y));
}

TEST_F(RunnerTest, CoinsRunThroughCountForTheRunAndThePlayer) {
    start();
    // run the track until a few coins have been run through
    controller->laneChangeSpeed = 1000.0f;
    for (int i = 0; i < 600 && controller->coins() < 5; ++i) {
        // follow the coins' lane of the segment ahead
        world.step();
        // Steering aims at the first coin left on the current segment. Its offset is projected on
        // the controller's right axis and cut at half a lane: 0.9 gives lane 2, -0.9 lane 0, 0.2
        // lane 1. The lane changes by one step a frame, so crossing from 0 to 2 takes two frames.
        TrackSegment* s = track->currentSegment();
        if (s && !s->collectibleTransform->children().empty()) {
            const Vec3 c = s->collectibleTransform->children().front()->position();
            const float across = glm::dot(c - controller->transform().position(), controller->transform().right());
            const int want = across > 0.5f ? 2 : across < -0.5f ? 0 : 1;
            if (want != controller->currentLane()) controller->ChangeLane(want > controller->currentLane() ? 1 : -1);
        }
    }
    // Several coins may be taken in the frame that ends the loop, hence at least 5. The player's
    // count can be compared directly because the fresh data folder starts it at zero.
    EXPECT_GE(controller->coins(), 5);
    EXPECT_EQ(player().coins, controller->coins()) << "the player's coins count too";
    auto& pool = Coin::coinPool(world.engine);
    EXPECT_GT(pool->freeCount(), 0u);
}

TEST_F(RunnerTest, AHitTakesALifeBlinksAndTheLastOneFillsTheDeathRecord) {
    // Set before the run begins so that the run starts with two lives: the first hit leaves 1 and
    // the second 0.
    controller->maxLife = 2;
    start();
    // This lifts the protection the fixture sets up; without it the bin and the car would do
    // nothing.
    controller->CheatInvincible(false);
    runFor(1.0);
    auto& audio = world.engine.service<AudioSystem>().recorder();
    // Cleared before the first hit so that the counts at the end cover these two hits alone.
    audio.clear();
    Object& bin = obstacleAtRunner("bin");
    world.engine.runFrames(3);
    EXPECT_EQ(controller->currentLife(), 1);
    EXPECT_FALSE(track->isMoving()) << "a hit stops the runner";
    EXPECT_TRUE(collider->invincible());
    EXPECT_FALSE(bin.getComponent<BoxCollider>()->enabled()) << "the obstacle hit is spent";
    EXPECT_TRUE(bin.getComponent<LegacyAnimation>()->isPlaying()) << "and knocked over";
    const float blink = world.engine.service<RenderSettings>().globalFloat("_BlinkingValue");
    world.engine.runFrames(8);
    EXPECT_NE(world.engine.service<RenderSettings>().globalFloat("_BlinkingValue"), blink) << "the runner blinks";
    // the hit animation's end restarts the track at its minimum speed
    runFor(1.0);
    EXPECT_TRUE(track->isMoving());
    // The track gains 0.2 units/s each second, so after at most a second of running it is no more
    // than 0.2 above the minimum, inside the tolerance of 0.3.
    EXPECT_NEAR(track->speed(), track->minSpeed, 0.3f);
    // By now about 2.5 s have passed since the hit, enough for the invincibility to run out and
    // the blink value to return to 0.
    runFor(1.5);
    EXPECT_FALSE(collider->invincible());
    EXPECT_EQ(world.engine.service<RenderSettings>().globalFloat("_BlinkingValue"), 0.0f);

    Object& car = obstacleAtRunner("car");
    world.engine.runFrames(3);
    EXPECT_EQ(controller->currentLife(), 0);
    EXPECT_FALSE(collider->invincible()) << "no invincibility after the last life";
    const DeathEvent& death = collider->deathData();
    EXPECT_EQ(death.character, "Alley Tom");
    // The record names the kind of obstacle, not the asset: the "car" template carries a Missile.
    EXPECT_EQ(death.obstacleType, "Missile");
    EXPECT_EQ(death.themeUsed, "Day");
    // Score and distance are compared exactly, which works because the hit has stopped the track
    // and neither grows between the death and this check.
    EXPECT_EQ(death.score, track->score());
    EXPECT_EQ(death.worldDistance, track->worldDistance());
    EXPECT_EQ(audio.count("tom_death"), 1);
    // Still 1 after two hits: the fatal one plays the death sound in place of the hit sound.
    EXPECT_EQ(audio.count("tom_hit"), 1) << "the first hit's sound";
    (void)car;
}

}  // namespace
}  // namespace ju::runner
