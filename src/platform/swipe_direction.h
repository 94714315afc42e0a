#pragma once
// The four ways a finger swipes, as the scenario player, the window's arrow keys and the bots
// make their swipes: parsed from a script's word once, written back as that word.

namespace ju {

enum class SwipeDirection {
    Left,   ///< toward the screen's left edge
    Right,  ///< toward its right edge
    Up,     ///< toward its top
    Down,   ///< toward its bottom
};

/// the word a script writes for it: "left", "right", "up" or "down"
constexpr const char* swipeDirectionWord(SwipeDirection direction) {
    switch (direction) {
        case SwipeDirection::Left: return "left";
        case SwipeDirection::Right: return "right";
        case SwipeDirection::Up: return "up";
        case SwipeDirection::Down: return "down";
    }
    return "down";
}

}  // namespace ju
