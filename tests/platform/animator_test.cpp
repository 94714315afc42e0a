/*
 * Runs Animator components frame by frame in a headless world and checks states, clip poses,
 * parameters and transitions. Most tests follow one path: build a controller, load it into a
 * scene, step once to enter the first state, then set a parameter and step again before reading
 * the result, because setters only store values and a transition fires during a frame. LaneFixture
 * does this setup for the tests that need a clip, and its enter and exit callbacks write a shared
 * journal that shows the order of state changes. The table-driven tests build a new world for each
 * case, so nothing carries over.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "headless_world.h"
#include "platform/animator.h"

namespace ju::test {
namespace {

using Journal = std::vector<std::string>;

/// Remembers every parameter set the engine reports.
struct ParamObserver : EngineObserver {
    // Holds owned strings, since the parameter name arrives as a string_view that need not outlive
    // the callback.
    struct Seen {
        std::string object, param;
        AnimValue value;
    };
    // Kept in call order; the parameter test reads it by index.
    std::vector<Seen> seen;
    void onAnimParam(const Object& o, std::string_view param, const AnimValue& v) override {
        seen.push_back({o.name(), std::string(param), v});
    }
};

/// A rival lane as the contest uses it: "Idle" until "Pattern1Gate", then a 3 s run-up that
/// carries the child "Model" 6 units forward, then "Done" once the run-up has played.
struct LaneFixture {
    HeadlessWorld world;
    Journal journal;
    // These three are filled in by the load callback and point to objects of the scene, so they
    // are usable only while the world lives.
    Animator* animator = nullptr;
    Object* lane = nullptr;
    Object* model = nullptr;

    // The state callbacks capture `this`, so a fixture must stay where it was built and not be
    // copied or moved.
    LaneFixture() {
        auto runUp = std::make_shared<AnimClip>();
        runUp->name = "RunUp";
        runUp->length = 3.0f;
        // The two segments differ in speed, so a wrong segment shows up: z moves 1 unit/s up to 2
        // s, then 4 units/s, and y rises only in the second. At 2.5 s that gives y = 1 and z = 2 +
        // 0.5 * 4 = 4.
        runUp->track("Model", AnimProperty::LocalPosition, {{0.0f, {0, 0, 0}}, {2.0f, {0, 0, 2}}, {3.0f, {0, 2, 6}}});
        // A steady 30 degrees per second about y.
        runUp->track("Model", AnimProperty::LocalRotation, {{0.0f, {0, 0, 0}}, {3.0f, {0, 90, 0}}});
        auto c = std::make_shared<AnimatorController>();
        const int idle = c->addState("Idle");
        const int run = c->addState("Pattern1", runUp);
        const int done = c->addState("Done");
        c->addTransition(idle, run).whenBool("Pattern1Gate", true);
        // The exit time counts clip lengths, not seconds: 1.0 of this 3 s clip is 3 s, and the
        // lane is still in "Pattern1" at 2.9 s.
        c->addTransition(run, done).afterExitTime(1.0f);
        // While the gate stays true the lane rests in "Done" and the run-up does not repeat.
        c->addTransition(done, idle).whenBool("Pattern1Gate", false);
        for (int s : {idle, run, done}) {
            // Copied, then captured by value, because the callbacks run long after this loop
            // variable is gone.
            const std::string name = c->state(s).name;
            c->state(s).onEnter.push_back([this, name](Animator&) { journal.push_back("enter " + name); });
            c->state(s).onExit.push_back([this, name](Animator&) { journal.push_back("exit " + name); });
        }
        world.load("S", [&](Scene& s) {
            lane = &s.createObject("Lane");
            model = &s.createObject("Model", lane);
            animator = &lane->addComponent<Animator>(c);
        });
        // The first frame enters "Idle", so the journal already holds "enter Idle" when a test
        // begins.
        world.step();
    }
    float z() const { return model->transform().localPosition().z; }
};

TEST(AnimatorClip, MovesTheNamedChildAlongItsKeysAndEndsIntoTheNextState) {
    LaneFixture f;
    EXPECT_EQ(f.animator->currentStateName(), "Idle");
    // A state without a clip reports a length of 0.
    EXPECT_EQ(f.animator->currentClipLength(), 0.0f);

    f.animator->setBool("Pattern1Gate", true);
    f.world.step();  // the transition fires in this frame's animation slot; the clip starts at 0
    ASSERT_EQ(f.animator->currentStateName(), "Pattern1");
    EXPECT_FLOAT_EQ(f.animator->currentClipLength(), 3.0f);
    EXPECT_FLOAT_EQ(f.z(), 0.0f);

    struct At {
        double seconds;  // time in the state
        Vec3 position;
        float yaw;
    };
    // Worked by hand from the keys: at 2.9 s, y = 0.9 * 2 = 1.8, z = 2 + 0.9 * 4 = 5.6 and yaw =
    // 2.9 * 30 = 87.
    const At table[] = {
        {1.0, {0, 0, 1}, 30.0f},  // halfway along the first segment
        {2.5, {0, 1, 4}, 75.0f},  // halfway along the second
        {2.9, {0, 1.8f, 5.6f}, 87.0f},
    };
    // simulate() takes a duration while the table holds times since entry, so the loop passes
    // differences: 1.0, 1.5, then 0.4.
    double elapsed = 0.0;
    for (const At& at : table) {
        f.world.simulate(at.seconds - elapsed);
        elapsed = at.seconds;
        const Vec3 p = f.model->transform().localPosition();
        EXPECT_NEAR(p.y, at.position.y, 1e-3) << at.seconds;
        EXPECT_NEAR(p.z, at.position.z, 1e-3) << at.seconds;
        EXPECT_NEAR(f.model->transform().localEulerAngles().y, at.yaw, 1e-2) << at.seconds;
        EXPECT_NEAR(f.animator->normalizedTime(), at.seconds / 3.0, 1e-4) << at.seconds;
    }
    EXPECT_EQ(f.lane->transform().localPosition(), Vec3(0.0f));  // only the child is animated

    // 2.9 + 0.2 = 3.1 s, just beyond the 3 s exit time.
    f.world.simulate(0.2);  // past the clip's end: the exit-time transition has fired
    EXPECT_EQ(f.animator->currentStateName(), "Done");
    EXPECT_FLOAT_EQ(f.z(), 6.0f);  // "Done" has no clip and keeps the last pose
    // The old state's exit callback runs before the new state's enter callback.
    EXPECT_EQ(f.journal, (Journal{"enter Idle", "exit Idle", "enter Pattern1", "exit Pattern1", "enter Done"}));
}

TEST(AnimatorClip, HoldsStillWhileGameTimeIsPaused) {
    LaneFixture f;
    f.animator->setBool("Pattern1Gate", true);
    f.world.simulate(1.0);
    const float before = f.z();
    // Frames go on running at a time scale of 0, but the clip must not advance, so the position is
    // compared for exact equality.
    f.world.engine.time().setTimeScale(0.0f);
    f.world.engine.runFrames(30);
    EXPECT_EQ(f.z(), before);
    f.world.engine.time().setTimeScale(1.0f);
    // Shows that the clip goes on from where it stopped once time runs again.
    f.world.simulate(0.5);
    EXPECT_GT(f.z(), before);
}

TEST(AnimatorClip, LoopingClipWrapsAndScales) {
    HeadlessWorld world;
    Object* pulse = nullptr;
    world.load("S", [&](Scene& s) {
        auto clip = std::make_shared<AnimClip>();
        clip->length = 1.0f;
        clip->loop = true;
        clip->track("", AnimProperty::LocalScale, {{0.0f, {1, 1, 1}}, {1.0f, {3, 3, 3}}});
        auto c = std::make_shared<AnimatorController>();
        c->addState("Pulse", clip);
        pulse = &s.createObject("Pulse");
        pulse->addComponent<Animator>(c);
    });
    world.step();
    // 1.25 s wraps to 0.25 s in a 1 s loop, so the scale is 1 + 0.25 * 2 = 1.5; without the wrap
    // it would stay at the last key, 3.
    world.simulate(1.25);
    EXPECT_NEAR(pulse->transform().localScale().x, 1.5f, 1e-3);  // a quarter into the second loop
}

TEST(AnimatorState, ParametersSurviveReactivationWhileTheStateStartsOverAtEntry) {
    LaneFixture f;
    f.animator->setBool("Pattern1Gate", true);
    f.world.simulate(1.0);
    // The model must have left its start, or the later check for z = 0 would prove nothing.
    ASSERT_GT(f.z(), 0.5f);
    f.journal.clear();

    // The try reset: deactivate and at once reactivate the lane.
    f.lane->setActive(false);
    // No frame runs between the two calls, so the restart must not depend on a frame seeing the
    // lane inactive.
    f.lane->setActive(true);
    // One step both enters "Idle" and takes the open gate's transition. The journal then has no
    // "exit Pattern1": starting over does not call the exit callback of the interrupted state.
    f.world.step();
    EXPECT_TRUE(f.animator->getBool("Pattern1Gate"));
    // Entered afresh at "Idle", and the gate still standing leads straight into a new run-up.
    EXPECT_EQ(f.journal, (Journal{"enter Idle", "exit Idle", "enter Pattern1"}));
    EXPECT_EQ(f.animator->stateTime(), 0.0);
    EXPECT_FLOAT_EQ(f.z(), 0.0f);

    // Values set while the object is inactive are kept too; no state steps meanwhile.
    f.lane->setActive(false);
    f.animator->setBool("Pattern1Gate", false);
    f.animator->setInteger("Laps", 3);
    // Longer than the 3 s clip, so a state that still stepped would have reached "Done".
    f.world.simulate(5.0);
    EXPECT_EQ(f.animator->currentStateName(), "Pattern1");
    f.lane->setActive(true);
    f.world.step();
    // The gate was closed while inactive, so this time the lane stays at its entry state.
    EXPECT_EQ(f.animator->currentStateName(), "Idle");
    EXPECT_FALSE(f.animator->getBool("Pattern1Gate"));
    EXPECT_EQ(f.animator->getInteger("Laps"), 3);
}

TEST(AnimatorParameters, SetsAreReportedAndStoredByName) {
    LaneFixture f;
    ParamObserver observer;
    f.world.engine.setObserver(&observer);
    LogCapture log(f.world.engine.log());

    f.animator->setBool("Pattern1Gate", true);
    f.animator->setFloat("SpeedRatio", 0.75f);  // not declared: kept all the same
    f.animator->setTrigger("Hit");
    f.animator->setInteger("Pattern1Gate", 4);  // wrong kind: warned, nothing stored

    EXPECT_TRUE(f.animator->getBool("Pattern1Gate"));
    // Reading a bool as an integer gives 0, not 1 and not the refused 4.
    EXPECT_EQ(f.animator->getInteger("Pattern1Gate"), 0);
    EXPECT_FLOAT_EQ(f.animator->getFloat("SpeedRatio"), 0.75f);
    // A trigger reads as true through getBool until a transition uses it; no frame has run since
    // it was set.
    EXPECT_TRUE(f.animator->getBool("Hit"));
    EXPECT_FALSE(f.animator->getBool("NeverSet"));
    EXPECT_TRUE(f.animator->isDeclared("Pattern1Gate"));
    EXPECT_FALSE(f.animator->isDeclared("SpeedRatio"));
    EXPECT_EQ(log.count(LogLevel::Warning, "\"Pattern1Gate\" is a bool"), 1);

    // The refused set counts too: the observer hears of each call, stored or not.
    ASSERT_EQ(observer.seen.size(), 4u);
    EXPECT_EQ(observer.seen[0].object, "Lane");
    EXPECT_EQ(observer.seen[0].param, "Pattern1Gate");
    EXPECT_EQ(observer.seen[0].value, AnimValue{true});
    EXPECT_EQ(observer.seen[1].value, AnimValue{0.75f});
    // A trigger carries no value, so it is reported as the empty alternative.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(observer.seen[2].value));
    // The alternative has to match as well as the number, hence the explicit int32_t.
    EXPECT_EQ(observer.seen[3].value, AnimValue{int32_t{4}});
    // The observer is declared after the fixture and so destroyed before its engine; it is
    // detached first.
    f.world.engine.setObserver(nullptr);
}

TEST(AnimatorTransitions, TriggerFiresOneTransitionAndIsUsedUp) {
    HeadlessWorld world;
    Animator* a = nullptr;
    world.load("S", [&](Scene& s) {
        auto c = std::make_shared<AnimatorController>();
        const int run = c->addState("Run");
        const int hit = c->addState("Hit");
        c->addTransition(run, hit).whenTrigger("Hit");
        c->addTransition(hit, run).whenTrigger("Hit");  // would bounce back if the set lingered
        a = &s.createObject("Runner").addComponent<Animator>(c);
    });
    world.step();
    a->setTrigger("Hit");
    world.step();
    EXPECT_EQ(a->currentStateName(), "Hit");
    EXPECT_FALSE(a->getBool("Hit"));
    // The trigger was used up by the previous frame, so the transition back to "Run" finds nothing
    // to fire on.
    world.step();
    EXPECT_EQ(a->currentStateName(), "Hit");

    // Set and reset with no frame between them leaves no trace.
    a->setTrigger("Hit");
    a->resetTrigger("Hit");
    world.step();
    EXPECT_EQ(a->currentStateName(), "Hit");

    a->setTrigger("Hit");
    world.step();
    EXPECT_EQ(a->currentStateName(), "Run");
}

TEST(AnimatorTransitions, NumericConditionsCompareAsWritten) {
    struct Case {
        const char* label;
        AnimParamKind kind;
        AnimCompare compare;
        // Held as float for both kinds and cast for Int; the whole numbers in the table are small
        // enough to convert exactly.
        float threshold;
        float initial;  // a value that fires nothing
        float value;
        bool fires;
    };
    // The equal-value rows check that Greater and Less are strict. 0.25 and 0.5 have exact binary
    // forms, so the float rows do not hang on rounding.
    const Case cases[] = {
        {"int greater, above", AnimParamKind::Int, AnimCompare::Greater, 2, 0, 3, true},
        {"int greater, equal", AnimParamKind::Int, AnimCompare::Greater, 2, 0, 2, false},
        {"int less, below", AnimParamKind::Int, AnimCompare::Less, 2, 5, 1, true},
        {"int less, negative", AnimParamKind::Int, AnimCompare::Less, 0, 0, -1, true},
        {"int equals", AnimParamKind::Int, AnimCompare::Equals, 2, 0, 2, true},
        {"int not equal, equal", AnimParamKind::Int, AnimCompare::NotEqual, 2, 2, 2, false},
        {"int not equal, other", AnimParamKind::Int, AnimCompare::NotEqual, 2, 2, 3, true},
        {"float greater, above", AnimParamKind::Float, AnimCompare::Greater, 0.5f, 0, 0.51f, true},
        {"float less, equal", AnimParamKind::Float, AnimCompare::Less, 0.5f, 1, 0.5f, false},
        {"float equals", AnimParamKind::Float, AnimCompare::Equals, 0.25f, 0, 0.25f, true},
    };
    for (const Case& k : cases) {
        HeadlessWorld world;
        Animator* a = nullptr;
        world.load("S", [&](Scene& s) {
            auto c = std::make_shared<AnimatorController>();
            const int from = c->addState("From");
            const int to = c->addState("To");
            if (k.kind == AnimParamKind::Int)
                c->addTransition(from, to).whenInt("P", k.compare, static_cast<int32_t>(k.threshold));
            else
                c->addTransition(from, to).whenFloat("P", k.compare, k.threshold);
            // The initial value is set before the first frame. "int less, below" needs this: an
            // unset 0 is already under 2 and would leave "From" at once.
            a = &s.createObject("O").addComponent<Animator>(c);
            if (k.kind == AnimParamKind::Int)
                a->setInteger("P", static_cast<int32_t>(k.initial));
            else
                a->setFloat("P", k.initial);
        });
        world.step();
        ASSERT_EQ(a->currentStateName(), "From") << k.label;
        if (k.kind == AnimParamKind::Int)
            a->setInteger("P", static_cast<int32_t>(k.value));
        else
            a->setFloat("P", k.value);
        world.step();
        EXPECT_EQ(a->currentStateName(), k.fires ? "To" : "From") << k.label;
    }
}

TEST(AnimatorTransitions, IntegersAtTheTopOfTheirRangeAreComparedExactly) {
    // As floats, 2147483646 and 2147483647 are one number (and casting it back overflows).
    struct Case {
        int32_t threshold;
        bool fires;
    };
    // The first case must match and the second, one lower, must not; compared as floats both would
    // match.
    for (const Case& k : {Case{INT32_MAX, true}, Case{INT32_MAX - 1, false}}) {
        HeadlessWorld world;
        Animator* a = nullptr;
        world.load("S", [&](Scene& s) {
            auto c = std::make_shared<AnimatorController>();
            // The declared default already meets the condition, so a single step enters "From" and
            // moves on without any set.
            c->addInteger("P", INT32_MAX);
            const int from = c->addState("From");
            c->addTransition(from, c->addState("To")).whenInt("P", AnimCompare::Equals, k.threshold);
            a = &s.createObject("O").addComponent<Animator>(c);
        });
        world.step();
        EXPECT_EQ(a->getInteger("P"), INT32_MAX);
        EXPECT_EQ(a->currentStateName(), k.fires ? "To" : "From") << k.threshold;
    }
}

TEST(AnimatorTransitions, AnyStateAndMismatchedConditionsAreHandled) {
    HeadlessWorld world;
    // Captures before the scene loads, because the mismatched condition is reported during the
    // load, ahead of any frame.
    LogCapture log(world.engine.log());
    Animator* a = nullptr;
    world.load("S", [&](Scene& s) {
        auto c = std::make_shared<AnimatorController>();
        c->addBool("Dead");
        const int idle = c->addState("Idle");
        const int dead = c->addState("Dead");
        c->addTransition(AnimatorController::k_anyState, dead).whenBool("Dead", true);
        c->addTransition(idle, dead).whenFloat("Dead", AnimCompare::Greater, 0.0f);  // content mistake
        a = &s.createObject("Runner").addComponent<Animator>(c);
    });
    EXPECT_EQ(log.count(LogLevel::Error, "\"Dead\" as float"), 1);
    world.step();
    a->setBool("Dead", true);
    world.step();
    EXPECT_EQ(a->currentStateName(), "Dead");
    world.simulate(0.5);
    EXPECT_NEAR(a->stateTime(), 0.5, 1e-4);  // never re-entered from any state while already there

    // play() switches at once, without a step. "Dead" is still true here, so no frame is run
    // before the check.
    a->play("Idle");
    EXPECT_EQ(a->currentStateName(), "Idle");
    a->play("Nowhere");
    EXPECT_EQ(log.count(LogLevel::Error, "no state named \"Nowhere\""), 1);
}

}  // namespace
}  // namespace ju::test
