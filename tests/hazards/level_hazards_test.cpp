// The level hazards on the contest stage: which hazard each level switches on and when, that
// each of the seven hazard motions moves its objects, and that every jump on a hazard level
// still ends scored and reset.

#include <cmath>
#include <optional>

#include "contest/contest_fixture.h"
#include "hazards/level_two_actions.h"

using namespace ju::character;
using namespace ju::contest;
using namespace ju::results;
using namespace ju::hazards;

namespace ju::test {
namespace {

constexpr const char* k_params[] = {"HoleUpandDownGateUser",   "HoleUpandDownGateUserFast", "HoleUpandDownGateAI",
                                    "HoleUpandDownGateAIFast", "FloorMovingGate",           "FloorMovingFrontBack",
                                    "FloorShakingANimGate"};
constexpr const char* k_owners[] = {"UserHolePass", "UserHolePass", "AIHolePass", "AIHolePass",
                                    "FloorPass",    "FloorPass",    "FloorPass"};

/// The contest stage loaded at a stored level (none stored: the key is absent).
class HazardStage : public ContestStage {
protected:
    void loadLevel(std::optional<int> level) {
        if (level) store().setInt("CurrentLevelSave", *level);
        ContestStage::SetUp();
    }
    void SetUp() override {}  // each test picks its level first
    bool on(int param) { return animBool(k_owners[param], k_params[param]); }
    LevelTwoActions& hazards() { return *find("LevelHazards").getComponent<LevelTwoActions>(); }
};

struct LevelRow {
    std::optional<int> level;
    int userParam, rivalParam, floorParam;  // index into k_params, -1 for none
};

class Dispatch : public HazardStage, public ::testing::WithParamInterface<LevelRow> {};

TEST_P(Dispatch, OneHazardPerLevelAndTheRivalTwoSecondsBehind) {
    const LevelRow row = GetParam();
    loadLevel(row.level);
    EXPECT_EQ(hazards().CurrentLevelID, row.level.value_or(0));
    auto expectOn = [&](bool rivalDue) {
        for (int p = 0; p < 7; ++p) {
            const bool want = p == row.userParam || p == row.floorParam || (rivalDue && p == row.rivalParam);
            EXPECT_EQ(on(p), want) << k_params[p];
        }
    };
    expectOn(false);
    world.simulate(1.9);
    expectOn(false);
    world.simulate(0.2);
    expectOn(true);
    world.simulate(20.0);  // and it stays on
    expectOn(true);
    if (row.rivalParam < 0) {
        EXPECT_FALSE(hazards().isSequenceRunning("CallingLevelHolesUPandDownPartTwo"));
        EXPECT_FALSE(hazards().isSequenceRunning("CallingLevelHolesUPandDownPartTwoFast"));
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, Dispatch,
                         ::testing::Values(LevelRow{std::nullopt, -1, -1, -1}, LevelRow{0, -1, -1, -1},
                                           LevelRow{-3, -1, -1, -1}, LevelRow{1, -1, -1, -1}, LevelRow{2, 0, 2, -1},
                                           LevelRow{3, 1, 3, -1}, LevelRow{4, -1, -1, 4}, LevelRow{5, -1, -1, 5},
                                           LevelRow{6, -1, -1, 6}, LevelRow{7, -1, -1, -1}, LevelRow{12, -1, -1, -1}));

/// Every hazard moves: the largest offset from the rest pose seen over a few seconds of each
/// motion, per axis, for one moving child of the hazard's object.
struct MotionRow {
    int level;
    const char* child;
    Vec3 minTravel;  // at least this far from rest on each axis (units)
};

class Motion : public HazardStage, public ::testing::WithParamInterface<MotionRow> {};

TEST_P(Motion, TheHazardMovesItsObjects) {
    const MotionRow row = GetParam();
    loadLevel(row.level);
    Object& child = find(row.child);
    const Vec3 rest = child.transform().localPosition();
    Vec3 travel(0.0f);
    float highest = -1e9f;
    for (int i = 0; i < 300; ++i) {  // five seconds
        world.step();
        const Vec3 d = child.transform().localPosition() - rest;
        travel = glm::max(travel, glm::abs(d));
        highest = std::max(highest, d.y);
    }
    for (int a = 0; a < 3; ++a) EXPECT_GE(travel[a], row.minTravel[a]) << row.child << " axis " << a;
    if (std::string(row.child).find("Plate") != std::string::npos) {
        EXPECT_LE(highest, 1e-5f);  // the floor never lifts what stands on it
    }
}

INSTANTIATE_TEST_SUITE_P(
    Hazards, Motion,
    ::testing::Values(MotionRow{2, "UserHole1", {0, 0.3f, 0}}, MotionRow{3, "UserHole2", {0, 0.3f, 0}},
                      MotionRow{2, "RivalHole1", {0, 0.3f, 0}}, MotionRow{3, "RivalHole2", {0, 0.3f, 0}},
                      MotionRow{4, "UserFloorPlate", {0.4f, 0, 0}}, MotionRow{4, "RivalFloorPlate", {0.4f, 0, 0}},
                      MotionRow{5, "UserFloorPlate", {0, 0, 0.45f}},
                      MotionRow{6, "UserFloorPlate", {0.04f, 0.02f, 0.04f}}));

TEST_F(HazardStage, TheUserHolesAreSolidAndTheirCollidersFollowTheAnimation) {
    loadLevel(3);
    Object& plug = find("UserHole3");
    auto& physics = world.engine.service<Physics>().worldOf(plug);
    const Vec3 above = plug.transform().position() + Vec3(0, 2.0f, 0);
    float lowest = 1e9f, highestTop = -1e9f;
    for (int i = 0; i < 120; ++i) {  // more than one fast cycle
        world.step();
        RaycastHit hit;
        ASSERT_TRUE(physics.raycast(above, {0, -1, 0}, 5.0f, hit, k_allLayers, QueryTriggers::Ignore));
        lowest = std::min(lowest, hit.point.y);
        highestTop = std::max(highestTop, hit.point.y);
    }
    EXPECT_NEAR(lowest, 0.0f, 0.01f);  // sunk: the floor is hit
    EXPECT_NEAR(highestTop, 0.3f, 0.01f);
}

/// The hold-time sweep of the plain stage, on each hazard level.
class Sweep : public HazardStage, public ::testing::WithParamInterface<int> {
protected:
    /// as on the plain stage: the key held `hold` seconds with the axis at 1, kept until scored
    int jump(double hold, bool& clean) {
        const int before = contest->UserTryCount;
        const int winsBefore = contest->UserWinCounterPass;
        axis(1.0f);
        holdJumpKey(true);
        world.simulate(hold);
        holdJumpKey(false);
        const double until = world.now() + 8.0;
        while (contest->UserTryCount == before && world.now() < until) world.step();
        axis(0.0f);
        clean = contest->UserWinCounterPass > winsBefore;
        return contest->UserTryCount - before;
    }
};

TEST_P(Sweep, EveryHoldTimeEndsScoredAndIsResetAfterThreePointTwo) {
    const int level = GetParam();
    int clean = 0, tries = 0;
    for (int step = 1; step <= 15; ++step) {
        const double hold = 0.02 * step;
        if (tries == 4 || step == 1) {
            loadLevel(level);
            tries = 0;
            pressStart();
        }
        bool wasClean = false;
        ASSERT_EQ(jump(hold, wasClean), 1) << "level " << level << ": hold " << hold << " s was never scored";
        clean += wasClean ? 1 : 0;
        const std::string bulb =
            std::string(wasClean ? "GreenBulbsSetUser[" : "RedBulbsSetUser[") + std::to_string(tries) + "]";
        EXPECT_TRUE(shown(bulb)) << "level " << level << " hold " << hold;
        ++tries;
        if (tries == 4) continue;
        // Not yet reset a little before 3.2 s, reset a little after.
        world.simulate(3.1);
        EXPECT_TRUE(wasClean ? shown("WinCameraPass") : !shown("mainCharacter"))
            << "level " << level << " hold " << hold;
        world.simulate(0.2);
        EXPECT_TRUE(shown("mainCharacter"));
        EXPECT_FALSE(shown("WinCameraPass"));
        EXPECT_LT(glm::length(find("OriginalCharacter").transform().position() - contest->OriginalCharPos), 0.05f)
            << "level " << level << " hold " << hold;
        EXPECT_EQ(contest->TimerCount, 6);
    }
    std::printf("level %d: %d of 15 holds clean\n", level, clean);
    // The short holds still come down on the stair and the full rise still clears it.
    EXPECT_GT(clean, 0);
    EXPECT_LT(clean, 15);
}

INSTANTIATE_TEST_SUITE_P(HazardLevels, Sweep, ::testing::Values(2, 3, 4, 5, 6));

}  // namespace
}  // namespace ju::test
