#pragma once
// The running power-ups' turn in a run's frame. Each ticks in the order it started; the ones
// whose time is over are gathered and ended only after the walk, so the runner's list never
// changes while it is walked: Ended, the run's copy destroyed, then out of the list. Whoever
// shows them (the run's icons) hears of each one as the pass sees it.

#include <vector>

namespace ju::runner {

class CharacterInputController;
class Consumable;

class PowerupPass {
public:
    /// told of every power-up the pass ticks
    class Watcher {
    public:
        /// a power-up still running after its tick this frame
        virtual void running(Consumable& consumable) = 0;
        /// a power-up just ended and its copy destroyed, before it leaves the runner's list
        virtual void ended(Consumable& consumable) = 0;

    protected:
        ~Watcher() = default;
    };

    /// room for every kind at once, so a frame allocates nothing
    void reserve();
    /// called by the run state once per frame, after its check for the runner's death
    void run(CharacterInputController& controller, Watcher& watcher);

private:
    std::vector<Consumable*> m_Ended;
};

}  // namespace ju::runner
