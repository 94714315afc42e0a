// The mission records: targets and rewards, descriptions, the stored form and completion.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "platform/random.h"
#include "runner/data/binary_io.h"
#include "runner/data/missions.h"

namespace ju::runner {
namespace {

// Makes missions of the five kinds through the factory and checks the drawn target, its reward,
// the wording, the stored bytes and the moment of completion. GetNewMissionFromType() gives a
// blank mission with a target of 0; Created() then draws target and reward, while Deserialize()
// fills them from stored bytes.
TEST(MissionRecords, NewMissionsDrawOneOfTheirFourTargetsAndPayByIt) {
    struct Kind {
        MissionType type;
        std::array<float, 4> targets;
        bool progressBar;
    };
    // Targets run from lowest to highest because a target's place gives its reward: 1500 is third
    // for SINGLE_RUN, so it pays 3.
    const Kind kinds[] = {
        {MissionType::SINGLE_RUN, {500, 1000, 1500, 2000}, false},
        {MissionType::PICKUP, {1000, 2000, 3000, 4000}, true},
        {MissionType::OBSTACLE_JUMP, {20, 50, 75, 100}, true},
        {MissionType::SLIDING, {20, 30, 75, 150}, true},
        {MissionType::MULTIPLIER, {3, 5, 8, 10}, false},
    };
    Random random(11);
    for (const Kind& kind : kinds) {
        auto fresh = MissionBase::GetNewMissionFromType(kind.type);
        ASSERT_TRUE(fresh);
        EXPECT_EQ(fresh->GetMissionType(), kind.type);
        EXPECT_EQ(fresh->max, 0.0f);
        EXPECT_EQ(fresh->HaveProgressBar(), kind.progressBar);
        std::array<int, 4> seen{};
        for (int i = 0; i < 200; ++i) {
            auto mission = MissionBase::GetNewMissionFromType(kind.type);
            // Leftover progress is planted so that the check for 0 below proves Created() clears
            // it.
            mission->progress = 5.0f;
            mission->Created(random);
            const auto at = std::find(kind.targets.begin(), kind.targets.end(), mission->max);
            ASSERT_NE(at, kind.targets.end()) << mission->max;
            EXPECT_EQ(mission->reward, (at - kind.targets.begin()) + 1) << "a higher target pays more";
            EXPECT_EQ(mission->progress, 0.0f);
            ++seen[static_cast<size_t>(at - kind.targets.begin())];
        }
        // An even draw gives each target about 50 of the 200, so this bound leaves room for
        // chance.
        for (int count : seen) EXPECT_GT(count, 20) << "every target is drawn";
    }
    // Numbers outside the five kinds give an empty result, so code that reads a stored type must
    // check before using it.
    for (int type : {5, 6, -1, 1000})
        EXPECT_FALSE(MissionBase::GetNewMissionFromType(static_cast<MissionType>(type))) << type;
}

TEST(MissionRecords, DescriptionsShowTheTargetAsAWholeNumber) {
    struct Case {
        MissionType type;
        float max;
        const char* text;
    };
    const Case cases[] = {
        {MissionType::SINGLE_RUN, 1500, "Run 1500m in a single run"},
        {MissionType::PICKUP, 1000, "Pickup 1000 fishbones"},
        {MissionType::OBSTACLE_JUMP, 20, "Jump over 20 barriers"},
        {MissionType::SLIDING, 150, "Slide for 150m"},
        {MissionType::MULTIPLIER, 5, "Reach a x5 multiplier"},
    };
    for (const Case& c : cases) {
        auto mission = MissionBase::GetNewMissionFromType(c.type);
        mission->max = c.max;
        EXPECT_EQ(mission->GetMissionDesc(), c.text);
    }
}

TEST(MissionRecords, AStoredMissionIsThreeLittleEndianValues) {
    auto mission = MissionBase::GetNewMissionFromType(MissionType::PICKUP);
    mission->progress = 2.5f;
    mission->max = 1000.0f;
    mission->reward = 3;
    BinaryWriter writer;
    mission->Serialize(writer);
    // 2.5f is 0x40200000 and 1000.0f is 0x447a0000, lowest byte first. The length is passed
    // because the zero bytes would otherwise end the string.
    EXPECT_EQ(writer.bytes(), std::string("\x00\x00\x20\x40\x00\x00\x7a\x44\x03\x00\x00\x00", 12));

    // The twelve bytes carry no type, so a mission of the right kind must exist before
    // Deserialize() is called.
    auto back = MissionBase::GetNewMissionFromType(MissionType::PICKUP);
    BinaryReader reader(writer.bytes());
    back->Deserialize(reader);
    EXPECT_FALSE(reader.failed());
    EXPECT_EQ(back->progress, 2.5f);
    EXPECT_EQ(back->max, 1000.0f);
    EXPECT_EQ(back->reward, 3);
}

TEST(MissionRecords, CompleteWhenProgressReachesTheTarget) {
    auto mission = MissionBase::GetNewMissionFromType(MissionType::SINGLE_RUN);
    mission->max = 500.0f;
    // The comparison takes no rounding: 499.9 falls short and exactly 500 completes.
    mission->progress = 499.9f;
    EXPECT_FALSE(mission->isComplete());
    mission->progress = 500.0f;
    EXPECT_TRUE(mission->isComplete());
}

}  // namespace
}  // namespace ju::runner
