/*
 * Tests trigger entries, the motion of bodies and the spatial queries on small scenes of boxes,
 * spheres and capsules. In the trigger tests, components append to one shared journal while frames
 * are stepped by hand, and the journal is compared as a whole, so order, repeats and silence all
 * count. Most moving scenes run at 50 frames per second, where a step lasts 0.02 s and positions
 * can be worked out on paper. The query tests load their scene and ask at once, without running a
 * frame.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "headless_world.h"
#include "platform/physics.h"

namespace ju::test {
namespace {

using Journal = std::vector<std::string>;

/// Writes "receiver<-other" for every trigger entry it gets.
class EntryLog : public ComponentOf<EntryLog> {
public:
    static constexpr const char* k_className = "EntryLog";
    explicit EntryLog(Journal* journal = nullptr) : journal(journal) {}
    void onTriggerEntry(Collider& other) override {
        // Uses the journal without a null check, so a log made with the default argument must be
        // given one before its first entry.
        journal->push_back(object().name() + "<-" + other.object().name());
    }
    Journal* journal;
};

/// Keeps what it is told about contacts.
class ContactLog : public ComponentOf<ContactLog> {
public:
    static constexpr const char* k_className = "ContactLog";
    // Stores a copy, so the contact data can be looked at after the callback has returned.
    void onCollision(const Collision& c) override { collisions.push_back(c); }
    std::vector<Collision> collisions;
};

/// A component elsewhere that hears another object's entries.
class Eavesdropper : public ComponentOf<Eavesdropper> {
public:
    static constexpr const char* k_className = "Eavesdropper";
    void onTriggerEntry(Collider& other) override { heard.push_back(other.object().name()); }
    std::vector<std::string> heard;
    // Held here so that listening lasts beyond the call that set it up; the test resets it to stop
    // hearing entries.
    TriggerSubscription subscription;
};

// The size is the full edge length, so Vec3(1) reaches 0.5 from the centre. No Rigidbody is added:
// the box is static unless the caller gives it one.
Object& addBox(Scene& s, const std::string& name, const Vec3& centre, const Vec3& size, bool trigger = false) {
    Object& o = s.createObject(name);
    o.transform().setPosition(centre);
    auto& box = o.addComponent<BoxCollider>();
    box.size = size;
    box.isTrigger = trigger;
    return o;
}

/// A sphere body that flies at a constant velocity with no gravity (the ball).
Object& addBall(Scene& s, const Vec3& at, const Vec3& velocity) {
    Object& o = s.createObject("Ball");
    o.transform().setPosition(at);
    // With this radius the ball overlaps a 1-unit volume on its path while their centres are less
    // than 0.5 + 0.25 = 0.75 apart.
    o.addComponent<SphereCollider>().radius = 0.25f;
    auto& body = o.addComponent<Rigidbody>();
    body.useGravity = false;
    body.setVelocity(velocity);
    return o;
}

/// World at 50 frames per second: from the second frame on, one physics step per frame.
struct TriggerWorld {
    HeadlessWorld world{50};
    Journal journal;
    Object* ball = nullptr;

    // Runs extra before the ball is made, so volumes come earlier in creation order, and extra
    // must not use ball, which is still null then. The ball gets a log as well, so an overlap with
    // a logged volume gives two lines, the ball's first.
    void build(const Vec3& ballAt, const Vec3& velocity, const std::function<void(Scene&)>& extra) {
        world.load("S", [&](Scene& s) {
            extra(s);
            ball = &addBall(s, ballAt, velocity);
            ball->addComponent<EntryLog>(&journal);
        });
        world.step();  // frame 0: starts everything, no physics step yet
    }
    void volume(Scene& s, const std::string& name, const Vec3& centre, const Vec3& size = Vec3(1.0f)) {
        // The log keeps the journal's address, so a TriggerWorld must stay where it is once its
        // scene is built.
        addBox(s, name, centre, size, true).addComponent<EntryLog>(&journal);
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) world.step();
    }
};

TEST(Triggers, OneEntryPerOverlapAndANewOneAfterLeaving) {
    TriggerWorld t;
    // 2 units/s = 0.04 per step: the ball spends many steps inside the 1-unit volume.
    t.build({-2.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}, [&](Scene& s) { t.volume(s, "Gate", {0.0f, 0.0f, 0.0f}); });
    t.steps(60);  // x from -2 to 0.4: inside since x passed -0.75
    // One line from each side, although the ball has been inside for many steps: staying inside is
    // not reported again.
    EXPECT_EQ(t.journal, (Journal{"Ball<-Gate", "Gate<-Ball"}));
    t.steps(40);  // out beyond x = 0.75 at 2.4
    // After 100 steps the ball is at -2 + 100 * 0.04 = 2, well outside. Forty steps back bring it
    // to 0.4, inside again.
    t.ball->getComponent<Rigidbody>()->setVelocity({-2.0f, 0.0f, 0.0f});
    t.steps(40);  // back inside
    EXPECT_EQ(t.journal, (Journal{"Ball<-Gate", "Gate<-Ball", "Ball<-Gate", "Gate<-Ball"}));
}

TEST(Triggers, EntryComesInTheStepWhosePosesFirstOverlap) {
    TriggerWorld t;
    t.build({-1.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f}, [&](Scene& s) { t.volume(s, "Gate", {0.0f, 0.0f, 0.0f}); });
    // The ball's edge reaches the volume's face (x = -0.5) when its centre is at -0.75, after
    // 0.25 / 0.1 = 2.5 steps: the third step ends overlapping.
    t.steps(2);
    // At 0.1 per step the centre is now at -0.8 and the ball's edge at -0.55, still 0.05 short of
    // the face. The next step takes the edge to -0.45.
    EXPECT_TRUE(t.journal.empty());
    t.steps(1);
    EXPECT_EQ(t.journal.size(), 2u);
}

TEST(Triggers, VolumesEnteredInOneStepArriveInCreationOrder) {
    TriggerWorld t;
    // "Far" is made first, so it comes first although the ball reaches "Near" earlier in space.
    t.build({-2.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, [&](Scene& s) {
        // Far spans x = -0.3 to 0.7 and Near -0.7 to 0.3, so the origin lies in both while the
        // ball's start at -2 lies in neither.
        t.volume(s, "Far", {0.2f, 0.0f, 0.0f});
        t.volume(s, "Near", {-0.2f, 0.0f, 0.0f});
    });
    t.ball->getComponent<Rigidbody>()->setPosition({0.0f, 0.0f, 0.0f});  // inside both at once
    t.steps(1);
    // The two lines of a pair stay together: both sides hear of Far before either hears of Near.
    EXPECT_EQ(t.journal, (Journal{"Ball<-Far", "Far<-Ball", "Ball<-Near", "Near<-Ball"}));
}

TEST(Triggers, TeleportAcrossAVolumeGivesNoEntryButLandingInOneDoes) {
    TriggerWorld t;
    t.build({-3.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, [&](Scene& s) {
        t.volume(s, "Gate", {0.0f, 0.0f, 0.0f});
        t.volume(s, "Pad", {10.0f, 0.0f, 0.0f});
    });
    t.steps(1);
    // Jumps from one side of the gate to the other. Entries come from the poses at a step, not
    // from the path between them, so the gate is not entered.
    t.ball->getComponent<Rigidbody>()->setPosition({3.0f, 0.0f, 0.0f});
    t.steps(3);
    EXPECT_TRUE(t.journal.empty());
    // Moving the transform from code is a teleport too.
    t.ball->transform().setPosition({10.0f, 0.0f, 0.0f});
    t.steps(1);
    EXPECT_EQ(t.journal, (Journal{"Ball<-Pad", "Pad<-Ball"}));
}

TEST(Triggers, AVolumeActivatedAroundTheBallGivesTheEntryAtTheNextStep) {
    TriggerWorld t;
    Object* gate = nullptr;
    t.build({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, [&](Scene& s) {
        t.volume(s, "Gate", {0.0f, 0.0f, 0.0f});
        // Looked up while the scene is still being built and switched off at once, so the first
        // frame already finds the gate inactive.
        gate = s.find("Gate");
        gate->setActive(false);
    });
    t.steps(2);
    EXPECT_TRUE(t.journal.empty());
    gate->setActive(true);
    // Activation by itself delivers nothing; the entry waits for the next physics step.
    EXPECT_TRUE(t.journal.empty());
    t.steps(1);
    EXPECT_EQ(t.journal, (Journal{"Ball<-Gate", "Gate<-Ball"}));
    // Leaving the world and coming back is a new entry, even without moving.
    gate->setActive(false);
    // This step runs with the gate out of the world, so the old overlap is gone before the gate
    // returns. The second entry adds two lines, which makes four.
    t.steps(1);
    gate->setActive(true);
    t.steps(1);
    EXPECT_EQ(t.journal.size(), 4u);
}

/// Switches another object on or off when its own volume is entered.
class Switcher : public ComponentOf<Switcher> {
public:
    static constexpr const char* k_className = "Switcher";
    Object* target = nullptr;
    bool on = true;
    // Acts in the middle of delivery, while other entries of the same step may still be waiting,
    // which is the situation the next test needs. The target must be set before an entry arrives.
    void onTriggerEntry(Collider&) override { target->setActive(on); }
};

TEST(Triggers, ObjectsSwitchedDuringDeliveryJoinOrLeaveCleanly) {
    TriggerWorld t;
    Object* late = nullptr;
    t.build({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, [&](Scene& s) {
        t.volume(s, "First", {0.0f, 0.0f, 0.0f});
        t.volume(s, "Second", {0.0f, 0.0f, 0.0f});
        t.volume(s, "Late", {0.0f, 0.0f, 0.0f});
        late = s.find("Late");
        late->setActive(false);
        // Entering "First" switches "Second" off, whose entry was still to come in that step, and
        // switches "Late" on, which joins the world and is entered at the next step.
        auto& off = s.find("First")->addComponent<Switcher>();
        // Second overlaps the ball in the same step but was created after First, so its entry is
        // still waiting when this switch runs.
        off.target = s.find("Second");
        off.on = false;
        // Leaves on at its default of true, so this second Switcher turns its target on.
        s.find("First")->addComponent<Switcher>().target = late;
    });
    t.steps(1);
    // Second is missing from both sides: once it is off, the ball does not hear of it either. Late
    // is on by now but was not part of this step.
    EXPECT_EQ(t.journal, (Journal{"Ball<-First", "First<-Ball"}));
    t.steps(1);
    EXPECT_EQ(t.journal, (Journal{"Ball<-First", "First<-Ball", "Ball<-Late", "Late<-Ball"}));
}

TEST(Triggers, AListenerHearsAnotherObjectsEntriesWhileSubscribed) {
    TriggerWorld t;
    Eavesdropper* ear = nullptr;
    t.build({-2.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, [&](Scene& s) {
        t.volume(s, "Gate", {0.0f, 0.0f, 0.0f});
        // The referee has no collider of its own, so whatever it hears must come through the
        // subscription.
        ear = &s.createObject("Referee").addComponent<Eavesdropper>();
    });
    // Names the object whose entries are wanted and the component that receives them. Without a
    // subscription a component hears the entries of its own object.
    ear->subscription = t.world.engine.service<Physics>().listenToTriggers(*t.ball, *ear);
    t.ball->getComponent<Rigidbody>()->setPosition({0.0f, 0.0f, 0.0f});
    t.steps(1);
    EXPECT_EQ(ear->heard, (std::vector<std::string>{"Gate"}));
    ear->subscription.reset();
    // The ball has to spend a step outside, or coming back would not count as a new entry and the
    // silence of the ended subscription would prove nothing.
    t.ball->getComponent<Rigidbody>()->setPosition({-2.0f, 0.0f, 0.0f});
    t.steps(1);
    t.ball->getComponent<Rigidbody>()->setPosition({0.0f, 0.0f, 0.0f});
    t.steps(1);
    EXPECT_EQ(ear->heard.size(), 1u);
    EXPECT_EQ(t.journal.size(), 4u);  // the ball itself still heard both entries
}

TEST(Triggers, AKinematicVolumeMovedByCodeMeetsEachVolumeOnItsWayOnce) {
    HeadlessWorld world(50);
    Journal journal;
    Object* runner = nullptr;
    world.load("S", [&](Scene& s) {
        for (int i = 0; i < 3; ++i)
            addBox(s, "Coin" + std::to_string(i), {2.0f * static_cast<float>(i + 1), 0.0f, 0.0f}, Vec3(0.5f), true);
        runner = &addBox(s, "Runner", {0.0f, 0.0f, 0.0f}, Vec3(1.0f), true);
        // The body is what makes the runner report: the coins are static volumes, and two
        // colliders without a body give no entries. Being kinematic, it moves only as the test
        // moves it.
        runner->addComponent<Rigidbody>().isKinematic = true;
        runner->addComponent<EntryLog>(&journal);
    });
    world.step();
    // Forty moves of 0.2 cover 8 units, past the last coin at 6. Runner and coin overlap within
    // 0.5 + 0.25 = 0.75 of each other, so several steps fall inside each coin and repeated entries
    // would show.
    for (int i = 0; i < 40; ++i) {
        runner->transform().translate({0.2f, 0.0f, 0.0f});
        world.step();
    }
    EXPECT_EQ(journal, (Journal{"Runner<-Coin0", "Runner<-Coin1", "Runner<-Coin2"}));
}

TEST(Triggers, StaticCollidersMeetingAVolumeReportNothing) {
    TriggerWorld t;
    t.build({9.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, [&](Scene& s) {
        t.volume(s, "Gate", {0.0f, 0.0f, 0.0f});
        // The wall lies wholly inside the gate and both have logs, but neither has a body. The
        // ball waits at x = 9, out of reach, so it cannot add lines of its own.
        addBox(s, "Wall", {0.0f, 0.0f, 0.0f}, Vec3(0.5f)).addComponent<EntryLog>(&t.journal);
    });
    t.steps(3);
    EXPECT_TRUE(t.journal.empty());
}

// ---------------------------------------------------------------- bodies and contacts

TEST(Bodies, DynamicBodiesFallUnderGravityAndRestOnStaticGround) {
    HeadlessWorld world(50);
    Object* crate = nullptr;
    Object* floater = nullptr;
    ContactLog* crateContacts = nullptr;
    ContactLog* groundContacts = nullptr;
    world.load("S", [&](Scene& s) {
        // Ground and crate both keep a log, so that the same contact can be seen from its two
        // sides.
        groundContacts = &addBox(s, "Ground", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f}).addComponent<ContactLog>();
        crate = &addBox(s, "Crate", {0.0f, 2.0f, 0.0f}, Vec3(1.0f));
        crate->addComponent<Rigidbody>();
        crateContacts = &crate->addComponent<ContactLog>();
        floater = &addBox(s, "Floater", {5.0f, 2.0f, 0.0f}, Vec3(1.0f));
        floater->addComponent<Rigidbody>().useGravity = false;
    });
    world.simulate(3.0);
    // A crate with an edge of 1 rests with its centre at 0.5. The tolerance leaves room for the
    // small overlap a resting contact may have.
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f);
    // Compared exactly: with no gravity and nothing touching it, the floater must not drift at
    // all.
    EXPECT_EQ(floater->transform().position(), Vec3(5.0f, 2.0f, 0.0f));
    ASSERT_FALSE(crateContacts->collisions.empty());
    // Takes the last report, when the crate has come to rest; landing contacts may differ. The
    // check above is needed because back() on an empty vector is undefined.
    const Collision& onCrate = crateContacts->collisions.back();
    EXPECT_EQ(&onCrate.collider->object(), world.engine.findObject("Ground"));
    // Without at least one contact the loop below would pass without checking a normal.
    ASSERT_GT(onCrate.contactCount, 0);
    for (int i = 0; i < onCrate.contactCount; ++i)  // from the ground toward the crate
        EXPECT_NEAR(onCrate.contacts[static_cast<size_t>(i)].normal.y, 1.0f, 1e-4f);
    ASSERT_FALSE(groundContacts->collisions.empty());
    // Seen from the ground the normal is reversed: a receiver gets normals that point toward
    // itself.
    EXPECT_NEAR(groundContacts->collisions.back().contacts[0].normal.y, -1.0f, 1e-4f);
}

TEST(Bodies, ACopiedBodyMovesOnItsOwnWithTheOriginalsVelocity) {
    HeadlessWorld world(50);
    Object* ball = nullptr;
    world.load("S", [&](Scene& s) { ball = &addBall(s, {0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}); });
    world.step();
    Object& copy = world.engine.instantiate(*ball);
    // Lifts the copy clear of the original. Left in the same place, the two spheres would collide
    // and push each other off course.
    copy.transform().setPosition({0.0f, 5.0f, 0.0f});
    world.engine.runFrames(5);
    // Five steps of 0.02 s at 1 unit/s give 0.1. The copy must cover the same distance, though its
    // velocity was not set here.
    EXPECT_NEAR(ball->transform().position().x, 0.1f, 1e-6f);
    EXPECT_NEAR(copy.transform().position().x, 0.1f, 1e-6f);
    EXPECT_EQ(copy.transform().position().y, 5.0f);
}

TEST(Bodies, NothingStepsWhileGameTimeIsPaused) {
    HeadlessWorld world(50);
    Object* ball = nullptr;
    world.load("S", [&](Scene& s) { ball = &addBall(s, {0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}); });
    world.step();
    world.engine.time().setTimeScale(0.0f);
    world.engine.runFrames(20);
    // Exactly zero: the frames ran, but a time scale of 0 adds no game time. Unpaused, twenty
    // frames would have moved the ball by 0.4.
    EXPECT_EQ(ball->transform().position().x, 0.0f);
    world.engine.time().setTimeScale(1.0f);
    world.engine.runFrames(5);
    // Just the five new steps count. Had the paused frames been made up for, the ball would be
    // near 0.5.
    EXPECT_NEAR(ball->transform().position().x, 0.1f, 1e-6f);
}

TEST(Bodies, StaticCollidersFollowTheirTransforms) {
    HeadlessWorld world(50);
    Object* lift = nullptr;
    world.load("S", [&](Scene& s) { lift = &addBox(s, "Lift", {0.0f, 0.0f, 0.0f}, Vec3(1.0f)); });
    world.step();
    PhysicsWorld& physics = world.engine.service<Physics>().worldOf(*lift);
    lift->transform().setPosition({0.0f, 3.0f, 0.0f});
    // The frame lets the static collider take over the new pose before the ray is cast.
    world.step();
    RaycastHit hit;
    ASSERT_TRUE(physics.raycast({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 20.0f, hit));
    // The top of the box is half an edge above its centre: 3 + 0.5. At the old pose the ray would
    // have hit at 0.5.
    EXPECT_FLOAT_EQ(hit.point.y, 3.5f);
}

/// Runs a little scene of bouncing, colliding bodies and records every pose it passes through.
std::vector<Vec3> playPile() {
    HeadlessWorld world(60);
    std::vector<Object*> bodies;
    world.load("S", [&](Scene& s) {
        addBox(s, "Ground", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f});
        for (int i = 0; i < 6; ++i) {
            Object& o = s.createObject("Body" + std::to_string(i));
            o.transform().setPosition(
                {0.3f * static_cast<float>(i % 3), 1.0f + 1.1f * static_cast<float>(i), 0.1f * i});
            // Spheres and boxes alternate, so contacts between like and unlike shapes can both
            // arise.
            if (i % 2)
                o.addComponent<SphereCollider>();
            else
                o.addComponent<BoxCollider>();
            o.addComponent<Rigidbody>().setVelocity({0.5f, 0.0f, -0.25f * static_cast<float>(i)});
            bodies.push_back(&o);
        }
    });
    std::vector<Vec3> poses;
    for (int f = 0; f < 300; ++f) {
        world.step();
        // The pose of each body is kept for each frame, 300 * 6 = 1800 in all, so a difference
        // that later evens out is still caught.
        for (Object* o : bodies) poses.push_back(o->transform().position());
    }
    return poses;
}

TEST(Bodies, TheSameInputsGiveTheSamePosesBitForBit) {
    const std::vector<Vec3> a = playPile();
    const std::vector<Vec3> b = playPile();
    // Must hold before the comparison below, which reads as many bytes from b as a holds.
    ASSERT_EQ(a.size(), b.size());
    // Compares bytes, not values, so a difference in the last bit or in the sign of a zero fails.
    // This works because Vec3 is three floats without padding.
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(Vec3)), 0);
    EXPECT_NE(a.front(), a.back());  // things did move
}

// ---------------------------------------------------------------- queries

struct QueryStage {
    HeadlessWorld world;
    PhysicsWorld* physics = nullptr;
    QueryStage() {
        world.load("S", [&](Scene& s) {
            // Along the z axis the shapes span: Volume 1.5 to 2.5, Near 4.5 to 5.5, Coin 6.7 to
            // 7.3, Far 9.5 to 10.5. They are created in another order, which the overlap results
            // below depend on.
            addBox(s, "Near", {0.0f, 0.0f, 5.0f}, Vec3(1.0f));
            addBox(s, "Far", {0.0f, 0.0f, 10.0f}, Vec3(1.0f));
            addBox(s, "Volume", {0.0f, 0.0f, 2.0f}, Vec3(1.0f), true);
            Object& ball = s.createObject("Sphere");
            ball.transform().setPosition({5.0f, 0.0f, 0.0f});
            ball.addComponent<SphereCollider>().radius = 1.0f;
            Object& pill = s.createObject("Capsule");
            pill.transform().setPosition({-5.0f, 0.0f, 0.0f});
            pill.addComponent<CapsuleCollider>();  // radius 0.5, height 2
            Object& coin = s.createObject("Coin");
            // Layer 8 is the one named "Coin", so the masks below can pick this sphere out or
            // leave it out with 1u << 8.
            coin.setLayer(8);
            coin.transform().setPosition({0.0f, 0.0f, 7.0f});
            coin.addComponent<SphereCollider>().radius = 0.3f;
        });
        physics = &world.engine.service<Physics>().worldOf(*world.engine.findObject("Near"));
    }
    std::string name(const RaycastHit& hit) const { return hit.collider ? hit.collider->object().name() : ""; }
};

TEST(Queries, RaycastFindsTheNearestHitWithItsPointNormalAndDistance) {
    QueryStage q;
    struct Case {
        const char* what;
        Vec3 origin, direction;
        float range;
        uint32_t mask;
        QueryTriggers triggers;
        const char* hitName;  ///< empty: no hit
        float distance;
        Vec3 normal;
    };
    // Distances follow from the faces: from z = 20 the far box begins at 10.5, giving 9.5, though
    // that direction has length 3 and is not normalized. The ray that starts inside Near does not
    // report Near; it goes on to the coin, 6.7 - 5 = 1.7 away.
    const Case cases[] = {
        {"volumes count by default",
         {0, 0, 0},
         {0, 0, 1},
         20,
         k_allLayers,
         QueryTriggers::Collide,
         "Volume",
         1.5f,
         {0, 0, -1}},
        {"volumes can be passed over",
         {0, 0, 0},
         {0, 0, 1},
         20,
         k_allLayers,
         QueryTriggers::Ignore,
         "Near",
         4.5f,
         {0, 0, -1}},
        {"out of range", {0, 0, 0}, {0, 0, 1}, 4.0f, k_allLayers, QueryTriggers::Ignore, "", 0, {}},
        {"from the far side", {0, 0, 20}, {0, 0, -3}, 20, k_allLayers, QueryTriggers::Ignore, "Far", 9.5f, {0, 0, 1}},
        {"the coin's layer only", {0, 0, 0}, {0, 0, 1}, 20, 1u << 8, QueryTriggers::Collide, "Coin", 6.7f, {0, 0, -1}},
        {"the other layers only", {0, 5, 7}, {0, -1, 0}, 20, ~(1u << 8), QueryTriggers::Collide, "", 0, {}},
        {"a sphere", {5, 10, 0}, {0, -1, 0}, 20, k_allLayers, QueryTriggers::Collide, "Sphere", 9.0f, {0, 1, 0}},
        {"a capsule's side",
         {-10, 0, 0},
         {1, 0, 0},
         20,
         k_allLayers,
         QueryTriggers::Collide,
         "Capsule",
         4.5f,
         {-1, 0, 0}},
        {"a capsule's end",
         {-5, 10, 0},
         {0, -1, 0},
         20,
         k_allLayers,
         QueryTriggers::Collide,
         "Capsule",
         9.0f,
         {0, 1, 0}},
        {"a start inside a shape",
         {0, 0, 5},
         {0, 0, 1},
         20,
         k_allLayers,
         QueryTriggers::Ignore,
         "Coin",
         1.7f,
         {0, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        const bool found = q.physics->raycast(c.origin, c.direction, c.range, hit, c.mask, c.triggers);
        ASSERT_EQ(found, std::string(c.hitName) != "");
        // Without a hit there is nothing further to compare; the remaining fields of the row are
        // placeholders.
        if (!found) continue;
        EXPECT_EQ(q.name(hit), c.hitName);
        EXPECT_NEAR(hit.distance, c.distance, 1e-5f);
        EXPECT_NEAR(glm::length(hit.normal - c.normal), 0.0f, 1e-5f);
        // The expected point is rebuilt from the normalized direction, so distance means units of
        // length even when the given direction is longer than 1.
        EXPECT_NEAR(glm::length(hit.point - (c.origin + glm::normalize(c.direction) * c.distance)), 0.0f, 1e-4f);
    }
}

TEST(Queries, RaycastPassesOverTheIgnoredCollider) {
    QueryStage q;
    Collider* nearBox = q.world.engine.findObject("Near")->getComponent<Collider>();
    RaycastHit hit;
    // Triggers are ignored and Near is passed over, so the first shape left on the axis is the
    // coin at 6.7, ahead of Far.
    ASSERT_TRUE(q.physics->raycast({0, 0, 0}, {0, 0, 1}, 20, hit, k_allLayers, QueryTriggers::Ignore, nearBox));
    EXPECT_EQ(q.name(hit), "Coin");
}

TEST(Queries, SphereAndBoxOverlapsFillABoundedBuffer) {
    QueryStage q;
    std::vector<Collider*> found(8, nullptr);
    // Reads the first n entries of the buffer, so n must be the number written, not the number of
    // shapes met.
    auto names = [&](int n) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) out.push_back(found[static_cast<size_t>(i)]->object().name());
        return out;
    };
    using Names = std::vector<std::string>;
    // The nearest solid face is Near's at 4.5, a gap of 0.4: a radius of 0.5 reaches it and 0.35
    // does not.
    EXPECT_TRUE(q.physics->checkSphere({0.0f, 0.0f, 4.1f}, 0.5f));
    EXPECT_FALSE(q.physics->checkSphere({0.0f, 0.0f, 4.1f}, 0.35f));
    // The centre lies inside the trigger volume, so this is false only because triggers are
    // ignored.
    EXPECT_FALSE(q.physics->checkSphere({0.0f, 0.0f, 2.0f}, 0.2f, k_allLayers, QueryTriggers::Ignore));
    int n = q.physics->overlapSphere({0.0f, 0.0f, 6.0f}, 1.2f, found.data(), 8);
    // The sphere covers z = 4.8 to 7.2 on the axis, which takes in part of Near and the coin but
    // stops short of Far at 9.5.
    EXPECT_EQ(names(n), (Names{"Near", "Coin"}));
    // A long thin box along z reaches everything on the z axis, but only into the space given.
    n = q.physics->overlapBox({0.0f, 0.0f, 6.0f}, {0.1f, 0.1f, 6.0f}, Quat(1, 0, 0, 0), found.data(), 8);
    // The box is given by half its size, so 6 around z = 6 covers 0 to 12. The names come in
    // creation order, not by distance, or Volume would be first.
    EXPECT_EQ(names(n), (Names{"Near", "Far", "Volume", "Coin"}));
    // Four shapes match but there is room for two: the query stops at the capacity and returns 2,
    // with the first in creation order kept.
    n = q.physics->overlapBox({0.0f, 0.0f, 6.0f}, {0.1f, 0.1f, 6.0f}, Quat(1, 0, 0, 0), found.data(), 2);
    EXPECT_EQ(names(n), (Names{"Near", "Far"}));
    // Turned a quarter about y, the same box lies along x and meets the sphere and the capsule.
    n = q.physics->overlapBox({0.0f, 0.0f, 0.0f}, {0.1f, 0.1f, 6.0f}, eulerDegrees({0.0f, 90.0f, 0.0f}), found.data(),
                              8);
    // At z = 0 the turned box runs from x = -6 to 6, reaching the sphere at 5 and the capsule at
    // -5, and it stays clear of the shapes along the z axis.
    EXPECT_EQ(names(n), (Names{"Sphere", "Capsule"}));
    n = q.physics->overlapBox({0.0f, 0.0f, 6.0f}, {0.1f, 0.1f, 6.0f}, Quat(1, 0, 0, 0), found.data(), 8, 1u << 8);
    EXPECT_EQ(names(n), (Names{"Coin"}));
}

TEST(Queries, LayerNamesGiveMasks) {
    EXPECT_EQ(Layers::nameToLayer("Obstacle"), 9);
    // An unknown name gives -1, which must not be used as a shift count; the mask below simply
    // leaves such a name out.
    EXPECT_EQ(Layers::nameToLayer("NoSuchLayer"), -1);
    EXPECT_EQ(Layers::mask({"Coin", "Obstacle", "NoSuchLayer"}), (1u << 8) | (1u << 9));
    EXPECT_EQ(Layers::layerToName(5), "UI");
}

}  // namespace
}  // namespace ju::test
