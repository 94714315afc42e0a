#pragma once
// Measurements of the contest stage, shared by the scene builder and the tests that play it.
// World units; Y up, +Z down the lane toward the back wall.

#include "platform/math.h"

namespace stage {

/// the user's lane runs along Z at this X; the rival's lane sits beside it
inline constexpr float k_userLaneX = 0.0f;
inline constexpr float k_rivalLaneX = 6.0f;
/// inner width of a lane between its side walls
inline constexpr float k_laneWidth = 4.0f;
/// where the lane's floor begins and ends (the back wall stands at the end)
inline constexpr float k_laneStartZ = -5.0f;
inline constexpr float k_laneEndZ = 21.0f;

/// the character's start mark (its feet)
inline constexpr ju::Vec3 k_startMark{k_userLaneX, 0.0f, 0.0f};
/// the character's body: full height and diameter
inline constexpr float k_bodyHeight = 1.8f;
inline constexpr float k_bodyThickness = 1.0f;

/// The stair: a block across the lane. A standing jump with the vertical axis held clears it
/// when the jump key is held for the full rise, and comes down on it after a short hold.
inline constexpr float k_stairFrontZ = 1.3f;
inline constexpr float k_stairBackZ = 2.0f;
inline constexpr float k_stairHeight = 1.2f;

/// Past this line a character can no longer touch the stair: the pass volume starts here,
/// a body's diameter and a margin behind the stair's back edge.
inline constexpr float k_midgateZ = k_stairBackZ + k_bodyThickness + 0.1f;
inline constexpr float k_midgateDepth = 0.4f;
/// the finish volume covers the floor from here to the back wall
inline constexpr float k_finishZ = k_midgateZ + 0.2f;

}  // namespace stage
