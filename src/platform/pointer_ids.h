#pragma once
// Which pointer id each hand on the screen uses. Touches, held controls and UI presses are
// known by their pointer's id, so every source of presses keeps to ids of its own and never
// lifts another's finger: the scenario player's fingers (the same headless and in a window),
// and the window's mouse, keys and real fingers.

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
/// real fingers, by the slot SDL's finger takes
inline constexpr int k_firstFinger = 200;

/// true for the fingers of the player's and the keys' swipes (not a finger's own)
constexpr bool isScriptedSwipe(int id) {
    return (id >= k_scriptFirstSwipe && id < k_scriptFirstSwipe + k_swipeFingers) ||
           (id >= k_firstKeySwipe && id < k_firstKeySwipe + k_swipeFingers);
}

}  // namespace ju::pointer_ids
