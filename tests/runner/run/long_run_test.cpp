// Half an hour at full speed: the floating origin keeps every position near the origin, the
// coin pool stops growing after the first minute, the scene and the heap stay the same size,
// and frames that place nothing (no segment, cloud or power-up, no new rank saved) allocate nothing.

#include <malloc.h>

#include <cmath>

#include "count_allocations.h"
#include "platform/fileio.h"
#include "platform/particles.h"
#include "run_fixture.h"
#include "runner/run/coin.h"

namespace ju::runner {
namespace {

class LongRunTest : public test::RunFixture {
protected:
    LongRunTest() { world.engine.service<AudioSystem>().setBackend(&m_speaker); }
    ~LongRunTest() override { world.engine.service<AudioSystem>().setBackend(nullptr); }

    /// farthest any object of the run's scene is from the origin (units)
    float farthest(std::string& which) const {
        float far = 0.0f;
        for (const auto& o : world.engine.findScene("Run")->objects())
            if (o->activeInHierarchy() && glm::length(o->transform().position()) > far) {
                far = glm::length(o->transform().position());
                which = o->name();
            }
        return far;
    }
    size_t liveObjects() const { return world.engine.findScene("Run")->objects().size(); }

private:
    test::SilentSpeaker m_speaker;
};

TEST_F(LongRunTest, HalfAnHourAtFullSpeedStaysBoundedAndFlat) {
    track->invincible = true;
    begin();
    waitForStart();
    const auto atFullSpeed = [this] { track->setSpeed(track->maxSpeed); };
    atFullSpeed();

    size_t poolAfterAMinute = 0;
    size_t objectsAfterAMinute = 0;
    size_t heapAfterAMinute = 0;
    float worstRunner = 0.0f;
    float worstObject = 0.0f;
    std::string worstName;
    long quietFrameAllocations = 0;
    int quietFrames = 0;
    const int frames = 30 * 60 * 60;
    for (int frame = 0; frame < frames; ++frame) {
        const TrackSegment* lastSegment = track->segments().empty() ? nullptr : track->segments().back();
        const Transform* lastCloud = clouds->children().empty() ? nullptr : clouds->children().back();
        const size_t powerUps = controller->consumables().size();
        const int32_t rank = player().rank;  // a new rank writes the save file
        const long before = ju::test::g_allocations.load();
        world.step();
        const long allocated = ju::test::g_allocations.load() - before;
        const bool placed = track->segments().back() != lastSegment ||
                            (clouds->children().empty() ? nullptr : clouds->children().back()) != lastCloud ||
                            controller->consumables().size() != powerUps || player().rank != rank;
        if (!placed && frame > 600) {
            quietFrameAllocations += allocated;
            ++quietFrames;
        }
        worstRunner = std::max(worstRunner, glm::length(controller->transform().position()));
        if (frame % 600 == 0) {
            std::string which;
            const float far = farthest(which);
            if (far > worstObject) {
                worstObject = far;
                worstName = which;
            }
        }
        if (frame == 60 * 60) {
            poolAfterAMinute = Coin::coinPool(world.engine)->size();
            objectsAfterAMinute = liveObjects();
            heapAfterAMinute = mallinfo2().uordblks;
        }
    }
    EXPECT_EQ(track->speed(), track->maxSpeed);
    EXPECT_GT(track->worldDistance(), 17000.0f) << "half an hour at 10 units/s";
    EXPECT_LT(worstRunner, 100.0f) << "the runner never leaves the origin's neighbourhood";
    EXPECT_LT(worstObject, 600.0f) << "nor does anything else (farthest: " << worstName << ")";
    EXPECT_EQ(Coin::coinPool(world.engine)->size(), poolAfterAMinute) << "the coin pool stops growing";
    EXPECT_LE(liveObjects(), objectsAfterAMinute + 200) << "the scene does not grow with time";
#ifdef JUMPUP_COUNT_ALLOCATIONS
    EXPECT_LT(mallinfo2().uordblks, heapAfterAMinute + (1u << 20)) << "the heap stays flat";
    EXPECT_GT(quietFrames, frames / 2);
    // What is left are buffers growing to a new high-water mark once (a larger tree to destroy,
    // more voices at once): a handful in half an hour, never per frame.
    EXPECT_LE(quietFrameAllocations, 10) << "over " << quietFrames << " frames that placed nothing";
#else
    (void)heapAfterAMinute;
#endif
}

TEST_F(LongRunTest, SavingDuringARunAllocatesNothingOnceTheBuffersHaveTheirRoom) {
#ifdef JUMPUP_COUNT_ALLOCATIONS
    ASSERT_TRUE(player().Save());
    player().rank += 1;  // what a new rank saves during a run
    const long before = ju::test::g_allocations.load();
    ASSERT_TRUE(player().Save());
    EXPECT_EQ(ju::test::g_allocations.load() - before, 0);
    // and what it wrote is the whole record, new rank included
    SaveReadError error;
    const auto saved = PlayerData::Parse(readWholeFile(player().saveFile).value_or(""), error, nullptr);
    ASSERT_TRUE(saved.has_value()) << error.what;
    EXPECT_EQ(saved->rank, player().rank);
#else
    GTEST_SKIP() << "allocations are not counted under the sanitizers";
#endif
}

TEST_F(LongRunTest, APowerUpPickedUpAgainReusesItsEffectAndAllocatesNothing) {
#ifdef JUMPUP_COUNT_ALLOCATIONS
    track->invincible = true;
    begin();
    waitForStart();
    // the effects riding on the runner, and how many of them play
    const auto effects = [this](int& playing) {
        int all = 0;
        playing = 0;
        for (Transform* child : collider->transform().children())
            if (const auto* emitter = child->object().getComponent<ParticleEmitter>();
                emitter && !child->object().destroyPending()) {
                ++all;
                if (child->object().activeInHierarchy() && emitter->isPlaying()) ++playing;
            }
        return all;
    };
    int playing = 0;
    const int before = effects(playing);
    const ConsumableType kinds[] = {ConsumableType::COIN_MAG, ConsumableType::SCORE_MULTIPLAYER,
                                    ConsumableType::INVINCIBILITY};
    for (int k = 0; k < 3; ++k) {
        const ConsumableType kind = kinds[k];
        for (int pickup = 0; pickup < 3; ++pickup) {
            Consumable& c = powerUp(kind);  // what the track places, made before the pickup
            world.step();
            const long allocationsBefore = ju::test::g_allocations.load();
            controller->UseConsumable(&c);
            const long allocated = ju::test::g_allocations.load() - allocationsBefore;
            if (pickup > 0) {
                EXPECT_EQ(allocated, 0) << "pickup " << pickup << " of kind " << k;
            }
            ASSERT_TRUE(c.particleSpawned());
            EXPECT_TRUE(c.particleSpawned()->isPlaying());
            EXPECT_EQ(c.particleSpawned()->object().transform().parent(), &collider->transform());
            EXPECT_EQ(effects(playing), before + 1 + k) << "one effect per kind, reused";
            EXPECT_EQ(playing, 1);
            for (int i = 0; i < 30; ++i) world.step();
            c.Ended(*controller);
            controller->removeConsumable(&c);
            c.object().destroy();
            EXPECT_FALSE(c.particleSpawned());
            effects(playing);
            EXPECT_EQ(playing, 0) << "an ended power-up's effect stops";
        }
    }
#else
    GTEST_SKIP() << "allocations are not counted under the sanitizers";
#endif
}

}  // namespace
}  // namespace ju::runner
