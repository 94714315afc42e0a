/*
 * Checks how a component's sequences start, wait, restart, stop and await one another as game time
 * moves. The coroutines of one component append to its log or count its ticks, so a test can tell
 * which steps ran and on which frame. The fixture loads a scene with that component and steps once
 * to frame 0; tests then start sequences, advance by frames or by seconds, and read the journal.
 * Expected frame numbers follow from 5 ticks of 1/300 s to a frame. A separate component stresses
 * long chains of awaited children.
 */
#include <gtest/gtest.h>

#include "headless_world.h"

namespace ju::test {
namespace {

/// A component whose sequences write into a journal.
class Seq : public ComponentOf<Seq> {
public:
    static constexpr const char* k_className = "Seq";
    std::vector<std::string> log;
    int ticks = 0;

    // Notes the frame count on resuming, so a test can check the exact frame on which the wait
    // ended.
    Sequence waitThenNote(double seconds, std::string what) {
        log.push_back(what + ":begin");
        co_await wait(seconds);
        log.push_back(what + ":end@" + std::to_string(engine().time().frameCount()));
    }
    // Has no end of its own, so only a cancel stops it. It counts once at the start and once more
    // for each second of game time.
    Sequence tickForever() {
        for (;;) {
            ++ticks;
            co_await wait(1.0);
        }
    }
    /// re-arms itself the way a countdown tick does: restarts its own name mid-step
    Sequence selfRestarting(int* runs) {
        ++*runs;
        co_await wait(0.5);
        // The new instance runs to its first wait inside this call, so `runs` has already gone up
        // when the next line logs. The counter must outlive both instances.
        restartSequence("self", selfRestarting(runs));
        log.push_back("after-restart");  // the rest of the step still runs
        co_await wait(0.1);
        log.push_back("never");
    }
    Sequence deactivatesOwnObject() {
        // This cancels the sequence while it is running. The step goes on to the next co_await,
        // and nothing after that is reached.
        object().setActive(false);
        log.push_back("still-running");
        co_await nextFrame();
        log.push_back("never");
    }
    Sequence child(std::string tag) {
        log.push_back(tag + ":child");
        co_await wait(0.1);
        log.push_back(tag + ":child-done");
    }
    Sequence parent() {
        co_await child("a");
        log.push_back("parent-resumed@" + std::to_string(engine().time().frameCount()));
    }
};

struct SequenceTest : ::testing::Test {
    HeadlessWorld world;
    Seq* seq = nullptr;
    Object* obj = nullptr;
    void SetUp() override {
        world.load("S", [this](Scene& s) {
            obj = &s.createObject("Holder");
            seq = &obj->addComponent<Seq>();
        });
        world.step();  // frame 0 at time 0: everything started
    }
};

TEST_F(SequenceTest, StartRunsToFirstWaitAtOnce) {
    seq->startSequence("w", seq->waitThenNote(1.0, "w"));
    EXPECT_EQ(seq->log, (std::vector<std::string>{"w:begin"}));
    EXPECT_TRUE(seq->isSequenceRunning("w"));
}

TEST_F(SequenceTest, WaitResumesOnFirstFrameAtOrPastIt) {
    // 0.06 s from frame 0 is 18 ticks of 1/300 s; frames are 5 ticks apart, so frame 4 (20 ticks).
    seq->startSequence("w", seq->waitThenNote(0.06, "w"));
    // Frame 3 is tick 15, still short of 18.
    world.engine.runFrames(3);
    EXPECT_EQ(seq->log.size(), 1u);
    world.step();
    ASSERT_EQ(seq->log.size(), 2u);
    EXPECT_EQ(seq->log[1], "w:end@4");
}

TEST_F(SequenceTest, FloatWaitsCountWholeTicks) {
    // 0.1f is a hair above 0.1; it must still be 30 ticks (6 frames), not 31 (7 frames).
    seq->startSequence("w", seq->waitThenNote(0.1f, "w"));
    world.engine.runFrames(6);
    ASSERT_EQ(seq->log.size(), 2u);
    EXPECT_EQ(seq->log[1], "w:end@6");
}

TEST_F(SequenceTest, ZeroWaitTakesAFrame) {
    seq->startSequence("w", seq->waitThenNote(0.0, "w"));
    EXPECT_EQ(seq->log.size(), 1u);
    world.step();
    EXPECT_EQ(seq->log.size(), 2u);
}

TEST_F(SequenceTest, StopByNameCancelsEveryInstanceAndPlainStartLeavesOthers) {
    seq->startSequence("t", seq->tickForever());
    seq->startSequence("t", seq->tickForever());  // a plain start leaves the first running
    EXPECT_EQ(seq->ticks, 2);
    // Both instances count again at 1 s, taking ticks from 2 to 4.
    world.simulate(1.0);
    EXPECT_EQ(seq->ticks, 4);
    seq->stopSequence("t");
    EXPECT_FALSE(seq->isSequenceRunning("t"));
    world.simulate(3.0);
    EXPECT_EQ(seq->ticks, 4);
    EXPECT_EQ(world.engine.scheduler().liveCount(), 0u);
}

TEST_F(SequenceTest, RestartCancelsTheRunningInstance) {
    seq->startSequence("w", seq->waitThenNote(1.0, "first"));
    // Half way through the first wait. Left alone it would end at 1.0 s, well inside the 2 s
    // simulated below, and add a fourth entry.
    world.simulate(0.5);
    seq->restartSequence("w", seq->waitThenNote(1.0, "second"));
    world.simulate(2.0);
    EXPECT_EQ(seq->log.size(), 3u);
    EXPECT_EQ(seq->log[0], "first:begin");
    EXPECT_EQ(seq->log[1], "second:begin");
    // rfind from position 0 is a prefix test, which leaves the frame number after the @ open.
    EXPECT_EQ(seq->log[2].rfind("second:end", 0), 0u);
}

TEST_F(SequenceTest, SequenceRestartingItselfFinishesItsStepAndIsDropped) {
    int runs = 0;
    seq->startSequence("self", seq->selfRestarting(&runs));
    // The first wait ends at 0.5 s and starts run 2, whose own restart is due only at 1.0 s. That
    // is why one sequence is still live at 0.75 s, at the end of the test.
    world.simulate(0.55);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(seq->log, (std::vector<std::string>{"after-restart"}));
    world.simulate(0.2);  // the old instance's 0.1 s wait would have ended by now
    EXPECT_EQ(std::count(seq->log.begin(), seq->log.end(), "never"), 0);
    EXPECT_EQ(world.engine.scheduler().liveCount(), 1u);
}

TEST_F(SequenceTest, DeactivationCancelsIncludingThroughAParent) {
    seq->startSequence("t", seq->tickForever());
    obj->setActive(false);
    world.simulate(2.0);
    EXPECT_EQ(seq->ticks, 1);
    obj->setActive(true);
    world.step();

    // Deactivating a parent cancels the sequences of components below it.
    Object& parent = world.engine.activeScene()->createObject("Parent");
    Object& child = world.engine.activeScene()->createObject("Child", &parent);
    auto& childSeq = child.addComponent<Seq>();
    world.step();
    childSeq.startSequence("t", childSeq.tickForever());
    parent.setActive(false);
    EXPECT_FALSE(childSeq.isSequenceRunning("t"));
    EXPECT_TRUE(child.activeSelf());
    // The child's own flag stays on; it is the parent that makes it inactive, and that alone is
    // enough to cancel.
    EXPECT_FALSE(child.activeInHierarchy());
}

TEST_F(SequenceTest, SequenceDeactivatingItsOwnObjectFinishesTheStep) {
    seq->startSequence("d", seq->deactivatesOwnObject());
    EXPECT_EQ(seq->log, (std::vector<std::string>{"still-running"}));
    // Reactivating must not revive the cancelled sequence, though the frames run here are more
    // than its nextFrame wait needs.
    obj->setActive(true);
    world.engine.runFrames(3);
    EXPECT_EQ(seq->log, (std::vector<std::string>{"still-running"}));
}

TEST_F(SequenceTest, StartOnInactiveObjectLogsAndStartsNothing) {
    LogCapture capture(world.engine.log());
    obj->setActive(false);
    // The sequence object is made before the start is refused. The empty log shows that making one
    // runs none of its body.
    auto handle = seq->startSequence("w", seq->waitThenNote(0.1, "w"));
    EXPECT_FALSE(handle.running());
    EXPECT_TRUE(seq->log.empty());
    EXPECT_EQ(capture.count(LogLevel::Error, "inactive"), 1);
}

TEST_F(SequenceTest, DueAtTheSameTickResumeInStartOrder) {
    // Due at tick 150. The other starts at frame 1, tick 5, and waits 145 ticks, so it is due at
    // 150 too. The names run against alphabetical order, so sorting by name would fail.
    seq->startSequence("b", seq->waitThenNote(0.5, "b"));
    world.step();
    seq->startSequence(
        "a", seq->waitThenNote(0.5 - 1.0 / GameTime::k_framesPerSecond, "a"));  // same due tick, started later
    world.simulate(1.0);
    ASSERT_EQ(seq->log.size(), 4u);
    EXPECT_EQ(seq->log[2].substr(0, 5), "b:end");
    EXPECT_EQ(seq->log[3].substr(0, 5), "a:end");
}

TEST_F(SequenceTest, AwaitingAChildResumesTheParentWhenItEnds) {
    seq->startSequence("p", seq->parent());
    EXPECT_EQ(seq->log, (std::vector<std::string>{"a:child"}));
    // The child's 0.1 s is 30 ticks, which is frame 6.
    world.engine.runFrames(6);
    ASSERT_EQ(seq->log.size(), 3u);
    EXPECT_EQ(seq->log[1], "a:child-done");
    EXPECT_EQ(seq->log[2], "parent-resumed@6");  // same frame as the child's end
}

TEST_F(SequenceTest, PauseStopsGameTimeButNotUnscaledTime) {
    seq->startSequence("w", seq->waitThenNote(0.5, "w"));
    world.engine.time().setTimeScale(0.0f);
    // 120 frames are 2 s of unscaled time, four times the wait, yet game time stays at 0 and the
    // sequence does not resume.
    world.engine.runFrames(120);
    EXPECT_EQ(seq->log.size(), 1u);
    EXPECT_DOUBLE_EQ(world.engine.time().time(), 0.0);
    EXPECT_NEAR(world.engine.time().unscaledTime(), 2.0, 1e-9);
    world.engine.time().setTimeScale(1.0f);
    world.simulate(0.5);
    EXPECT_EQ(seq->log.size(), 2u);
}

struct Chain : ComponentOf<Chain> {
    static constexpr const char* k_className = "Chain";
    int done = 0;
    Sequence instant() {
        ++done;
        co_return;
    }
    // Each child ends without waiting, so the whole loop runs inside startSequence, with no frame
    // stepped. If every child's end resumed the parent by a nested call, 200000 rounds would pile
    // up on the stack.
    Sequence many() {
        for (int i = 0; i < 200000; ++i) co_await instant();
    }
};

TEST(SequenceStress, LongChainsOfInstantChildrenDoNotGrowTheStack) {
    HeadlessWorld world;
    Chain* chain = nullptr;
    world.load("S", [&](Scene& s) { chain = &s.createObject("C").addComponent<Chain>(); });
    world.step();
    chain->startSequence("many", chain->many());
    EXPECT_EQ(chain->done, 200000);
}

}  // namespace
}  // namespace ju::test
