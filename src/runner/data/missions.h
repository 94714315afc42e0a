#pragma once
// Missions: small goals beside the score (run a distance, pick up coins, jump barriers, slide,
// reach a multiplier). Each is drawn with one of four targets and pays 1 to 4 premium currency.
// These are the records the save file keeps, with what a run last saw of each; how a run moves
// their progress is the run's own (run/mission_progress.h).

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/math.h"

namespace ju {
class Random;
class Collider;
}  // namespace ju

namespace ju::runner {

class BinaryReader;
class BinaryWriter;

enum class MissionType : int32_t {
    SINGLE_RUN = 0,     ///< run a distance in one run
    PICKUP = 1,         ///< pick up coins over any number of runs
    OBSTACLE_JUMP = 2,  ///< jump over all-lane barriers
    SLIDING = 3,        ///< slide for a distance
    MULTIPLIER = 4,     ///< reach a score multiplier in one run
    MAX = 5,            ///< the number of kinds
};

class MissionBase {
public:
    /// progress so far, in the kind's unit
    float progress = 0.0f;
    /// target
    float max = 0.0f;
    /// premium currency paid on claiming
    int32_t reward = 0;

    virtual ~MissionBase() = default;

    bool isComplete() const { return progress / max >= 1.0f; }

    /// whether the kind suits a progress bar
    virtual bool HaveProgressBar() const { return true; }
    /// draws the target and the reward of a new mission
    virtual void Created(Random& random) = 0;
    virtual MissionType GetMissionType() const = 0;
    /// the text of the missions popup
    virtual std::string GetMissionDesc() const = 0;

    /// progress (float32), max (float32), reward (int32); the type is written ahead by the player data
    void Serialize(BinaryWriter& writer) const;
    void Deserialize(BinaryReader& reader);

    /// a new mission of that kind with every field zero, or nullptr for any other value
    static std::unique_ptr<MissionBase> GetNewMissionFromType(MissionType type);

protected:
    /// draws i in [0, 4): max = targets[i], reward = i + 1, progress = 0
    void CreatedFrom(Random& random, const std::array<float, 4>& targets);
    /// prefix + the target as a whole number + suffix
    std::string describe(const char* prefix, const char* suffix) const;
};

class SingleRunMission final : public MissionBase {
public:
    static constexpr std::array<float, 4> k_Targets{500, 1000, 1500, 2000};
    bool HaveProgressBar() const override { return false; }
    void Created(Random& random) override { CreatedFrom(random, k_Targets); }
    MissionType GetMissionType() const override { return MissionType::SINGLE_RUN; }
    std::string GetMissionDesc() const override { return describe("Run ", "m in a single run"); }
};

class PickupMission final : public MissionBase {
public:
    static constexpr std::array<float, 4> k_Targets{1000, 2000, 3000, 4000};
    /// the run's coin count at the last update
    int32_t previousCoinAmount = 0;
    void Created(Random& random) override { CreatedFrom(random, k_Targets); }
    MissionType GetMissionType() const override { return MissionType::PICKUP; }
    std::string GetMissionDesc() const override { return describe("Pickup ", " fishbones"); }
};

class BarrierJumpMission final : public MissionBase {
public:
    static constexpr std::array<float, 4> k_Targets{20, 50, 75, 100};
    static constexpr int k_HitColliderCount = 8;
    /// added to the runner's box size: narrower, and reaching 2 units further down (units)
    static constexpr Vec3 k_CharacterColliderSizeOffset{-0.3f, 2.0f, -0.3f};

    void Created(Random& random) override { CreatedFrom(random, k_Targets); }
    MissionType GetMissionType() const override { return MissionType::OBSTACLE_JUMP; }
    std::string GetMissionDesc() const override { return describe("Jump over ", " barriers"); }

    /// Kept by the run's mission progress: the object id of the last barrier counted (0 for none). An id, not a
    /// pointer: the barrier is destroyed with its segment and a new one may be made at the same address.
    uint64_t m_Previous = 0;
    /// the colliders the last query found
    std::array<Collider*, k_HitColliderCount> m_Hits{};
};

class SlidingMission final : public MissionBase {
public:
    static constexpr std::array<float, 4> k_Targets{20, 30, 75, 150};
    void Created(Random& random) override { CreatedFrom(random, k_Targets); }
    MissionType GetMissionType() const override { return MissionType::SLIDING; }
    std::string GetMissionDesc() const override { return describe("Slide for ", "m"); }

    /// the track's distance at the last update (units), kept by the run's mission progress
    float m_PreviousWorldDist = 0.0f;
};

class MultiplierMission final : public MissionBase {
public:
    static constexpr std::array<float, 4> k_Targets{3, 5, 8, 10};
    bool HaveProgressBar() const override { return false; }
    void Created(Random& random) override { CreatedFrom(random, k_Targets); }
    MissionType GetMissionType() const override { return MissionType::MULTIPLIER; }
    std::string GetMissionDesc() const override { return describe("Reach a x", " multiplier"); }
};

}  // namespace ju::runner
