/*
 * Runs the engine frame by frame in a HeadlessWorld and checks the order of its hooks, scene
 * loading, object lifetime, copying, transforms and services. Most tests build a scene in a
 * callback whose components append short words to a Journal the test owns. They step the world,
 * often clear the journal to drop the start-up entries, and compare what is left with the exact
 * expected order. Many requests, such as destroying an object or loading a scene, take effect only
 * during a later step, so the checks before and after a step differ on purpose.
 */
#include <gtest/gtest.h>

#include "headless_world.h"
#include "platform/field.h"

namespace ju::test {
namespace {

using Journal = std::vector<std::string>;

/// Records the loop's slots for one frame: hooks, a sequence, an end-of-frame sequence, a destroy.
class SlotProbe : public ComponentOf<SlotProbe> {
public:
    static constexpr const char* k_className = "SlotProbe";
    // The journal is borrowed: it must live until the component's onDestroy has run, which may be
    // as late as the teardown of the world.
    explicit SlotProbe(Journal* j) : journal(j) {}
    Journal* journal;
    void onStart() override { journal->push_back("start"); }
    void onPhysicsStep() override { journal->push_back("physics"); }
    void onFrame() override { journal->push_back("frame"); }
    void onLateFrame() override { journal->push_back("late"); }
    void onDestroy() override { journal->push_back("destroy"); }
    // Waits before it writes, so starting the sequence adds no entry by itself. The loop has no
    // end of its own: each time it is resumed it adds one word and waits again.
    Sequence everyFrame() {
        for (;;) {
            co_await nextFrame();
            journal->push_back("sequence");
        }
    }
    // Like everyFrame, but resumed after the late hooks, which is why its word comes behind "late"
    // in the expected order.
    Sequence atEndOfFrame() {
        for (;;) {
            co_await endOfFrame();
            journal->push_back("end-of-frame");
        }
    }
};

// Stands for an engine part that is no component: its hooks show where subsystems run between the
// components' hooks. The physics step writes "world", so it can be told from the component's
// "physics".
class SubsystemProbe : public Subsystem {
public:
    explicit SubsystemProbe(Journal* j) : journal(j) {}
    Journal* journal;
    void onPhysicsStep(float) override { journal->push_back("world"); }
    void onInput() override { journal->push_back("input"); }
    void onAnimate(float) override { journal->push_back("animate"); }
};

TEST(EngineLoop, FrameOrderIsAsDocumented) {
    Journal journal;  // outlives the world, whose teardown still writes to it
    HeadlessWorld world;
    SubsystemProbe subsystem(&journal);
    world.engine.addSubsystem(&subsystem);
    SlotProbe* probe = nullptr;
    world.load("S", [&](Scene& s) { probe = &s.createObject("P").addComponent<SlotProbe>(&journal); });
    world.step();  // frame 0: start, no physics yet at time 0
    EXPECT_EQ(journal.front(), "start");
    // Started only now because a sequence belongs to a live component, which exists once the scene
    // is loaded and stepped.
    probe->startSequence("a", probe->everyFrame());
    probe->startSequence("b", probe->atEndOfFrame());
    world.step();  // frame 1: 5 ticks; the first physics step (6 ticks) is not due
    // Drops the entries of the first two frames, so the comparison below covers frame 2 alone.
    journal.clear();
    probe->object().destroy();  // deferred to the end of the next frame
    world.step();               // frame 2: 10 ticks, one physics step
    // Physics steps fall on multiples of 6 ticks. Frame 2 reaches tick 10 and has passed only tick
    // 6, so "physics" and "world" appear once; the next step is due at tick 12. The object was
    // doomed before the frame began, yet it still gets each hook and ends last.
    EXPECT_EQ(journal, (Journal{"physics", "world", "input", "frame", "sequence", "animate", "late", "end-of-frame",
                                "destroy"}));
    // The subsystem is declared after the world and so dies before it; without this the engine
    // would be left with a pointer to a dead object during its teardown.
    world.engine.removeSubsystem(&subsystem);
}

// Notes the clock as a physics step sees it, which need not be the time of the frame that runs the
// step.
struct StepClock : ComponentOf<StepClock> {
    static constexpr const char* k_className = "StepClock";
    std::vector<double> times;
    void onPhysicsStep() override { times.push_back(engine().time().time()); }
};

TEST(EngineLoop, PhysicsStepsFollowGameTimeAndSeeTheStepsTime) {
    HeadlessWorld world;
    StepClock* clock = nullptr;
    world.load("S", [&](Scene& s) { clock = &s.createObject("C").addComponent<StepClock>(); });
    world.simulate(1.0);
    // One second holds 1.0 / 0.02 = 50 steps, the first at 0.02 rather than at 0 and the last at
    // exactly 1.0. At 6 ticks to a step, the step of tick 6 runs in the frame that reaches tick 10
    // (about 0.033 s), but has to read 0.02.
    ASSERT_EQ(clock->times.size(), 50u);
    EXPECT_DOUBLE_EQ(clock->times.front(), 0.02);
    EXPECT_DOUBLE_EQ(clock->times.back(), 1.0);
}

/// A component with no hooks of the loop's, a class made from it that has some, and a concrete
/// class whose abstract base has one: the loop skips only what no class in the chain overrides.
struct Quiet : ComponentOf<Quiet> {
    static constexpr const char* k_className = "Quiet";
    Journal* journal = nullptr;
};
// Derives from Quiet, not from a ComponentOf of its own, so the base is never told the type Loud.
// Its two hooks must be found all the same, although Quiet itself has none.
struct Loud : Quiet {
    void onFrame() override { journal->push_back("loud:frame"); }
    void onLateFrame() override { journal->push_back("loud:late"); }
};
// Goes straight to Component and has no class name; it is only used as a base.
struct Stepping : Component {
    Journal* journal = nullptr;
    void onPhysicsStep() override { journal->push_back("stepping:physics"); }
};
// Stepping is handed to ComponentOf as the base class, so the hook is inherited from above the
// leaf, which overrides nothing itself.
struct SteppingLeaf : ComponentOf<SteppingLeaf, Stepping> {
    static constexpr const char* k_className = "SteppingLeaf";
};

TEST(EngineLoop, HooksReachEveryClassThatHasThem) {
    Journal journal;
    HeadlessWorld world;
    Quiet* quiet = nullptr;
    world.load("S", [&](Scene& s) {
        quiet = &s.createObject("Q").addComponent<Quiet>();
        s.createObject("L").addComponent<Loud>().journal = &journal;
        s.createObject("R").addComponent<Recorder>(&journal, "r");
        s.createObject("P").addComponent<SteppingLeaf>().journal = &journal;
    });
    world.step();
    journal.clear();
    world.simulate(0.1);  // several frames, and physics steps among them
    // Zero means that the loop has no reason to visit this component at all.
    EXPECT_EQ(quiet->loopHooks(), 0u);
    ASSERT_GE(journal.size(), 5u);
    // The frame and late hooks of the two recording objects make four entries, and physics runs
    // before them in a frame, so the last four entries are always one whole frame's worth. Each
    // hook goes round the objects in creation order before the next hook begins.
    const Journal frame(journal.end() - 4, journal.end());
    EXPECT_EQ(frame, (Journal{"loud:frame", "r:frame", "loud:late", "r:late"}));
    EXPECT_NE(std::find(journal.begin(), journal.end(), "stepping:physics"), journal.end());
}

TEST(EngineLoop, CreationThenStartInBuilderOrderAndActivationRules) {
    Journal journal;  // outlives the world, whose teardown still writes to it
    HeadlessWorld world;
    Object* hidden = nullptr;
    world.load("S", [&](Scene& s) {
        s.createObject("A").addComponent<Recorder>(&journal, "a");
        hidden = &s.createObject("B");
        hidden->addComponent<Recorder>(&journal, "b");
        // Switched off while the scene is still being built, so its component is not even created:
        // no "b" entry may appear until the object is activated.
        hidden->setActive(false);
        s.createObject("C").addComponent<Recorder>(&journal, "c");
    });
    world.step();
    // Creation and activation go object by object ("a" has both before "c" is created), while
    // start, frame and late each go through all objects before the next one begins.
    EXPECT_EQ(journal, (Journal{"a:create", "a:activate", "c:create", "c:activate", "a:start", "c:start", "a:frame",
                                "c:frame", "a:late", "c:late"}));
    journal.clear();
    hidden->setActive(true);  // created and activated at once, started on the next frame
    EXPECT_EQ(journal, (Journal{"b:create", "b:activate"}));
    world.step();
    // The journal was not cleared after activation, so entries 0 and 1 are still "b:create" and
    // "b:activate", and the first entry of the new frame is number 2.
    EXPECT_EQ(journal[2], "b:start");
}

TEST(EngineScenes, BackgroundLoadReplacesOnALaterFrameAndKeepsKeptObjects) {
    Journal journal;  // outlives the world, whose teardown still writes to it
    HeadlessWorld world;
    Object* kept = nullptr;
    world.engine.registerScene("Next",
                               [&](Scene& s) { s.createObject("NextThing").addComponent<Recorder>(&journal, "n"); });
    world.load("First", [&](Scene& s) {
        s.createObject("OldThing").addComponent<Recorder>(&journal, "o");
        kept = &s.createObject("Music");
        kept->addComponent<Recorder>(&journal, "k");
    });
    world.step();
    // Takes the object out of the fate of its scene; replacing "First" then leaves it alone.
    world.engine.keepAlive(*kept);
    journal.clear();

    // Only asks for the load. The swap happens inside the next step, and op tells when it is done.
    auto op = world.engine.loadSceneAsync("Next");
    EXPECT_FALSE(op->isDone);
    EXPECT_NE(world.engine.findObject("OldThing"), nullptr);  // the old scene runs until the next frame
    world.step();
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(world.engine.findObject("OldThing"), nullptr);
    // The same address as before: a kept object is carried over, not copied.
    EXPECT_EQ(world.engine.findObject("Music"), kept);
    ASSERT_NE(world.engine.findObject("NextThing"), nullptr);
    EXPECT_EQ(world.engine.activeScene()->name(), "Next");
    // the old scene's components ended; the new one's were created and started before this frame's hooks
    EXPECT_EQ(std::vector<std::string>(journal.begin(), journal.begin() + 5),
              (Journal{"o:deactivate", "o:destroy", "n:create", "n:activate", "n:start"}));
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "k:destroy"), 0);
}

/// Keeps its object across scene loads as soon as it is created, as the runner's music does.
class KeepsItself : public ComponentOf<KeepsItself> {
public:
    static constexpr const char* k_className = "KeepsItself";
    // Called while the engine is still waking the objects of the scene, so the object leaves the
    // scene's list in the middle of that walk. The test below checks that the walk copes with it.
    void onCreate() override { engine().keepAlive(object()); }
};

TEST(EngineScenes, AnObjectKeptAliveAsItWakesLeavesTheNextOnesToWake) {
    Journal journal;
    HeadlessWorld world;
    world.load("Main", [&](Scene& s) {
        // Made first on purpose: when it leaves, the objects behind it move up, and a walk by
        // position would pass over the next one.
        Object& music = s.createObject("Music");
        music.addComponent<KeepsItself>();
        // Has no component; it shows that a child goes along with its kept parent and is active
        // too.
        s.createObject("Stem", &music);
        s.createObject("Pedestal").addComponent<Recorder>(&journal, "p");
        s.createObject("Menu").addComponent<Recorder>(&journal, "m");
    });
    EXPECT_EQ(world.engine.findObject("Music")->scene().name(), world.engine.keptScene()->name());
    for (const char* name : {"Music", "Stem", "Pedestal", "Menu"})
        EXPECT_TRUE(world.engine.findObject(name)->activeInHierarchy()) << name;
    // No step has run, so loading alone creates and activates. Each object appears exactly once:
    // none was skipped and none was woken twice.
    EXPECT_EQ(journal, (Journal{"p:create", "p:activate", "m:create", "m:activate"}));
}

TEST(EngineScenes, UnknownSceneIsLoggedAndChangesNothing) {
    HeadlessWorld world;
    world.load("Here", [](Scene& s) { s.createObject("Thing"); });
    // Set up after the good load, so only messages about the unknown scene are counted.
    LogCapture capture(world.engine.log());
    world.engine.loadScene("SomeLevel");
    world.step();
    EXPECT_EQ(capture.count(LogLevel::Error, "SomeLevel"), 1);
    EXPECT_EQ(world.engine.activeScene()->name(), "Here");
    EXPECT_NE(world.engine.findObject("Thing"), nullptr);
}

TEST(EngineScenes, AdditiveLoadAndUnload) {
    HeadlessWorld world;
    world.engine.registerScene("Extra", [](Scene& s) { s.createObject("ExtraThing"); });
    world.load("Base", [](Scene& s) { s.createObject("BaseThing"); });
    world.engine.loadSceneAdditive("Extra");
    // Both the additive load and the unload below need a step before their effect can be seen.
    world.step();
    EXPECT_NE(world.engine.findObject("BaseThing"), nullptr);
    EXPECT_NE(world.engine.findObject("ExtraThing"), nullptr);
    world.engine.unloadScene("Extra");
    world.step();
    EXPECT_EQ(world.engine.findObject("ExtraThing"), nullptr);
    EXPECT_EQ(world.engine.loadedScenes().size(), 1u);
}

TEST(EngineObjects, DestroyIsDeferredToTheEndOfTheFrame) {
    Journal journal;  // outlives the world, whose teardown still writes to it
    HeadlessWorld world;
    Object* parent = nullptr;
    world.load("S", [&](Scene& s) {
        parent = &s.createObject("Parent");
        s.createObject("Child", parent).addComponent<Recorder>(&journal, "c");
    });
    world.step();
    parent->destroy();
    EXPECT_EQ(world.engine.findObject("Parent"), nullptr);  // no longer found, but still in memory
    journal.clear();
    world.step();
    // Only the parent was destroyed, but the child's component ends with it. Deactivation comes
    // before destruction, and both come after the last hooks of the frame.
    EXPECT_EQ(journal, (Journal{"c:frame", "c:late", "c:deactivate", "c:destroy"}));  // it lives out the frame
    EXPECT_EQ(world.engine.allObjects().size(), 0u);
}

/// A component with references inside and outside its tree.
class Linked : public ComponentOf<Linked> {
public:
    static constexpr const char* k_className = "Linked";
    Object* ownChild = nullptr;
    Object* outside = nullptr;
    Linked* sibling = nullptr;
    Transform* pivot = nullptr;
    std::vector<Object*> list;
    // The test sets 7, so a copy that was left at this default would be noticed.
    int32_t count = 3;
    // Names all six data members, so the copy test covers an object, a component and a transform
    // pointer, a list and a plain number.
    void visitFields(FieldVisitor& v) override {
        JU_FIELD(v, ownChild);
        JU_FIELD(v, outside);
        JU_FIELD(v, sibling);
        JU_FIELD(v, pivot);
        JU_FIELD(v, list);
        JU_FIELD(v, count);
    }
};

TEST(EngineObjects, InstantiateCopiesTheTreeAndRemapsInnerReferences) {
    HeadlessWorld world;
    Object *templ = nullptr, *child = nullptr, *other = nullptr;
    Linked* childLinked = nullptr;
    world.load("S", [&](Scene& s) {
        other = &s.createObject("Other");
        templ = &s.createObject("Template");
        child = &s.createObject("Part", templ);
        child->transform().setLocalPosition({1, 2, 3});
        auto& link = templ->addComponent<Linked>();
        childLinked = &child->addComponent<Linked>();
        link.ownChild = child;
        link.outside = other;
        link.sibling = childLinked;
        link.pivot = &child->transform();
        link.list = {child, other};
        link.count = 7;
    });
    world.step();
    Object& copy = world.engine.instantiate(*templ);
    copy.transform().setPosition({10, 0, 0});
    auto* link = copy.getComponent<Linked>();
    ASSERT_NE(link, nullptr);
    Object* copiedChild = copy.findChild("Part");
    ASSERT_NE(copiedChild, nullptr);
    EXPECT_NE(copiedChild, child);
    // A reference into the template's tree must lead to the matching part of the copy, while one
    // to "Other" stays as it is. Left unmapped, the copy would still act on the template's own
    // parts.
    EXPECT_EQ(link->ownChild, copiedChild);
    EXPECT_EQ(link->outside, other);
    EXPECT_EQ(link->sibling, copiedChild->getComponent<Linked>());
    EXPECT_EQ(link->pivot, &copiedChild->transform());
    EXPECT_EQ(link->list, (std::vector<Object*>{copiedChild, other}));
    EXPECT_EQ(link->count, 7);
    // The copied child keeps its local offset (1, 2, 3) below the moved root at (10, 0, 0), which
    // gives (11, 2, 3).
    EXPECT_EQ(copiedChild->transform().position(), Vec3(11, 2, 3));
    EXPECT_TRUE(copy.activeInHierarchy());
}

TEST(EngineTransform, AxesAndParentingFollowTheLeftHandedConvention) {
    HeadlessWorld world;
    Object *a = nullptr, *b = nullptr;
    world.load("S", [&](Scene& s) {
        a = &s.createObject("A");
        b = &s.createObject("B");
    });
    a->transform().setEulerAngles({0, 90, 0});  // turning right: forward becomes +X
    EXPECT_NEAR(a->transform().forward().x, 1.0f, 1e-6f);
    EXPECT_NEAR(a->transform().right().z, -1.0f, 1e-6f);
    a->transform().setPosition({5, 0, 0});
    b->transform().setPosition({5, 0, 2});
    b->transform().setParent(&a->transform(), true);
    // The world offset from a to b is (0, 0, 2). After the turn a's right axis is (0, 0, -1), so
    // the local x is -2, and its forward axis is +X, so the local z is 0. The true passed to
    // setParent keeps the world position, as the next check shows.
    EXPECT_NEAR(b->transform().localPosition().x, -2.0f, 1e-5f);  // 2 ahead in world Z is 2 to the left locally
    EXPECT_NEAR(glm::length(b->transform().position() - Vec3(5, 0, 2)), 0.0f, 1e-5f);
    // Turns angles into a rotation and back; three different values would show two axes being
    // mixed up.
    const Vec3 e = toEulerDegrees(eulerDegrees({30, 45, 10}));
    EXPECT_NEAR(e.x, 30, 1e-3);
    EXPECT_NEAR(e.y, 45, 1e-3);
    EXPECT_NEAR(e.z, 10, 1e-3);
    a->setActive(false);
    // b's own flag is never touched: it is inactive only through its parent, and active again once
    // it has none.
    EXPECT_FALSE(b->activeInHierarchy());
    b->transform().setParent(nullptr);
    EXPECT_TRUE(b->activeInHierarchy());
}

/// Services that note their end in a shared journal; the engine is their only argument.
std::vector<std::string> g_serviceEnds;
// The constructor takes nothing but the engine, so the journal of these services has to be a
// global.
struct FirstIndexedService : Service {
    explicit FirstIndexedService(Engine&) {}
    ~FirstIndexedService() override { g_serviceEnds.push_back("first indexed"); }
};
struct LaterIndexedService : Service {
    explicit LaterIndexedService(Engine&) {}
    ~LaterIndexedService() override { g_serviceEnds.push_back("later indexed"); }
};

TEST(EngineServices, TheLastMadeGoesFirstWhateverTheOrderTheirTypesWereFirstSeen) {
    // The type seen first gets the lower slot; it is made last here, so it must go first.
    g_serviceEnds.clear();
    {
        Engine engine;
        // Looking a service up does not make it: both lookups return null, and the order of these
        // two lines is what settles the slots.
        EXPECT_EQ(engine.findService<FirstIndexedService>(), nullptr);
        EXPECT_EQ(engine.findService<LaterIndexedService>(), nullptr);
        engine.service<LaterIndexedService>();
        engine.service<FirstIndexedService>();
    }
    // This order alone would also fit teardown by rising slot number. The second block makes the
    // services the other way round with the same slots, and expects the opposite order, so only
    // "last made goes first" satisfies both.
    EXPECT_EQ(g_serviceEnds, (std::vector<std::string>{"first indexed", "later indexed"}));
    g_serviceEnds.clear();
    {
        Engine engine;
        engine.service<FirstIndexedService>();
        engine.service<LaterIndexedService>();
    }
    EXPECT_EQ(g_serviceEnds, (std::vector<std::string>{"later indexed", "first indexed"}));
}

}  // namespace
}  // namespace ju::test
