#pragma once
// Measurements of the contest stage, shared by the scene builder and the tests that play it.
// World units; Y up, +Z down the lane toward the back wall.

#include "platform/math.h"

namespace ju::scenes::stage {

/// the user's lane runs along Z at this X; the rival's lane sits beside it
inline constexpr float k_userLaneX = 0.0f;
inline constexpr float k_rivalLaneX = 6.0f;
/// inner width of a lane between its side walls
inline constexpr float k_laneWidth = 4.0f;
/// where the lane's floor begins and ends (the back wall stands at the end)
inline constexpr float k_laneStartZ = -5.0f;
inline constexpr float k_laneEndZ = 24.0f;

/// the character's start mark (its feet)
inline constexpr ju::Vec3 k_startMark{k_userLaneX, 0.0f, 0.0f};
/// the character's body: full height and diameter
inline constexpr float k_bodyHeight = 1.8f;
inline constexpr float k_bodyThickness = 0.7f;

/// How the character moves on this stage. The air keeps the ground's speed, so a jump goes as
/// far whether the pad was pushed before the jump key or just after it; the high, long rise
/// gives the timing of the push a wide margin while the hold alone decides the height.
/// walking and flying speed (units/s)
inline constexpr float k_moveSpeed = 6.0f;
/// upward speed of a jump (units/s)
inline constexpr float k_jumpSpeed = 13.0f;
/// pull on the character in the air (units/s²)
inline constexpr float k_gravity = 18.0f;

/// The stair: a tall block across the lane, well ahead of the start mark so that walking in
/// takes a visible run-up. A jump held for the full rise (0.2 s) sails over it with the pad
/// pushed anywhere from 0.3 s before the jump key to 0.2 s after it; a hold under 0.1 s peaks
/// below its top and comes down against it.
inline constexpr float k_stairFrontZ = 5.6f;
inline constexpr float k_stairBackZ = 6.0f;
inline constexpr float k_stairHeight = 5.8f;

/// Past this line a character can no longer touch the stair: the pass volume starts here,
/// a body's diameter and a margin behind the stair's back edge.
inline constexpr float k_midgateZ = k_stairBackZ + k_bodyThickness + 0.1f;
inline constexpr float k_midgateDepth = 0.4f;
/// every height a jump reaches, the boost's second impulse on top of a full rise included,
/// with room to spare (units)
inline constexpr float k_jumpCeiling = 28.0f;
/// the finish volume covers the floor from here to the back wall
inline constexpr float k_finishZ = k_midgateZ + 0.2f;

}  // namespace ju::scenes::stage
