#pragma once
// Run rules hooked into the run state: a plain run, a run of limited length, a run on the
// week's seed and a single-life run. The run state calls them at the start, every frame and at
// the end of a run, through the host it implements.

#include <cstdint>

namespace ju {
struct DateTime;
}

namespace ju::runner {

class TrackManager;

/// What a modifier needs of the run state.
class ModifierHost {
public:
    virtual ~ModifierHost() = default;
    virtual TrackManager& modifierTrackManager() = 0;
    /// leaves the run for the loadout screen
    virtual void QuitToLoadout() = 0;
};

class Modifier {
public:
    virtual ~Modifier() = default;
    virtual void OnRunStart(ModifierHost&) {}
    virtual void OnRunTick(ModifierHost&) {}
    /// true: the run state goes on to its second-chance popup or game over
    virtual bool OnRunEnd(ModifierHost&) { return true; }
};

/// The run ends once the track has run `distance` units.
class LimitedLengthRun final : public Modifier {
public:
    explicit LimitedLengthRun(float distance) : distance(distance) {}
    float distance;
    void OnRunTick(ModifierHost& host) override;
    bool OnRunEnd(ModifierHost& host) override;
};

/// Everyone plays the same track for a week: the seed is the day of the year divided by 7.
class SeededRun final : public Modifier {
public:
    /// the seed of the week of that date
    explicit SeededRun(const DateTime& today);
    int32_t seed() const { return m_Seed; }
    void OnRunStart(ModifierHost& host) override;
    bool OnRunEnd(ModifierHost& host) override;

private:
    int32_t m_Seed;
};

/// Never more than one life.
class SingleLifeRun final : public Modifier {
public:
    void OnRunTick(ModifierHost& host) override;
    bool OnRunEnd(ModifierHost& host) override;
};

}  // namespace ju::runner
