#pragma once
// Which pointer id each hand on the screen uses. Touches, held controls and UI presses are
// known by their pointer's id, so every source of presses keeps to ids of its own and never
// lifts another's finger: the scenario player's fingers (the same headless and in a window),
// the bots' and the test fixtures' hands, and the window's mouse, keys and real fingers. Each
// user's ids form one range in `k_ranges` below, and no two ranges meet.

#include <cstddef>

namespace ju::pointer_ids {

// ---- the scenario player ----
/// a script's `click`: down and up in one frame
inline constexpr int k_scriptClick = 1;
/// a script's `jump down` .. `jump up`
inline constexpr int k_scriptJump = 2;
/// a script's `pointer` events, sent straight to the object
inline constexpr int k_scriptPointer = 3;
/// a script's swipes take fingers k_scriptFirstSwipe .. + k_swipeFingers - 1 in turn: a
/// swipe's finger is lifted long before its id comes round again
inline constexpr int k_scriptFirstSwipe = 10;
inline constexpr int k_swipeFingers = 80;

// ---- the bots ----
/// the contest bot's taps on buttons
inline constexpr int k_contestBotTap = 4;
/// the contest bot's finger on the jump key
inline constexpr int k_contestBotJump = 5;
/// the runner bot's taps on buttons
inline constexpr int k_runnerBotTap = 6;
/// the runner bot's swipes take fingers k_runnerBotFirstSwipe .. + k_runnerBotSwipeFingers - 1
/// in turn: it starts a swipe only once the one before has lifted, so a few are plenty
inline constexpr int k_runnerBotFirstSwipe = 90;
inline constexpr int k_runnerBotSwipeFingers = 8;

// ---- the tests' fixtures ----
/// a fixture's tap, down and up in one frame
inline constexpr int k_fixtureTap = 7;

// ---- the window ----
inline constexpr int k_mouse = 100;
/// the arrow keys' finger on the movement pad
inline constexpr int k_padKey = 101;
/// the space bar on the jump key
inline constexpr int k_jumpKey = 102;
/// the space bar on what the scene's key table gives it, where no jump key is shown
inline constexpr int k_spaceKey = 103;
/// the keys that press on-screen buttons, one id each from here
inline constexpr int k_firstButtonKey = 110;
/// the arrow keys' swipes where no pad is shown, in turn like the script's
inline constexpr int k_firstKeySwipe = 120;
/// real fingers, by the slot SDL's finger takes: from here up, as many as the screen reports
inline constexpr int k_firstFinger = 200;

/// one user's ids: first .. last, both included
struct Range {
    int first;
    int last;
};
/// every id above, one range a user (the real fingers' is open above)
inline constexpr Range k_ranges[] = {
    {k_scriptClick, k_scriptClick},
    {k_scriptJump, k_scriptJump},
    {k_scriptPointer, k_scriptPointer},
    {k_contestBotTap, k_contestBotTap},
    {k_contestBotJump, k_contestBotJump},
    {k_runnerBotTap, k_runnerBotTap},
    {k_fixtureTap, k_fixtureTap},
    {k_scriptFirstSwipe, k_scriptFirstSwipe + k_swipeFingers - 1},
    {k_runnerBotFirstSwipe, k_runnerBotFirstSwipe + k_runnerBotSwipeFingers - 1},
    {k_mouse, k_mouse},
    {k_padKey, k_padKey},
    {k_jumpKey, k_jumpKey},
    {k_spaceKey, k_spaceKey},
    {k_firstButtonKey, k_firstKeySwipe - 1},
    {k_firstKeySwipe, k_firstKeySwipe + k_swipeFingers - 1},
    {k_firstFinger, 2147483647},
};

/// true when no two of the ranges share an id
template <std::size_t N>
constexpr bool rangesApart(const Range (&ranges)[N]) {
    for (std::size_t i = 0; i < N; ++i)
        for (std::size_t j = i + 1; j < N; ++j)
            if (ranges[i].first <= ranges[j].last && ranges[j].first <= ranges[i].last) return false;
    return true;
}
static_assert(rangesApart(k_ranges), "two users of pointer ids share one");

/// true for the fingers of the player's and the keys' swipes (not a finger's own)
constexpr bool isScriptedSwipe(int id) {
    return (id >= k_scriptFirstSwipe && id < k_scriptFirstSwipe + k_swipeFingers) ||
           (id >= k_firstKeySwipe && id < k_firstKeySwipe + k_swipeFingers);
}

}  // namespace ju::pointer_ids
