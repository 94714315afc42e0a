#pragma once
// Vector maths of the game world. Y is up, +Z forward, +X right (left-handed, as the
// stages are authored); angles are degrees at every API, quaternions inside.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace ju {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;  ///< colours are (r, g, b, a) in 0..1
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr Vec3 k_up{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 k_right{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 k_forward{0.0f, 0.0f, 1.0f};

/// Rotation from Euler angles in degrees, applied about Z, then X, then Y.
Quat eulerDegrees(const Vec3& degrees);
/// Euler angles in degrees (each in [0, 360)) that give the rotation back through eulerDegrees.
Vec3 toEulerDegrees(const Quat& rotation);

// Vector helpers of the movement code. Their thresholds are part of how the character moves
// (what counts as no input, as a flat vector, as standing still), so they live here once.

/// |a|
float magnitude(const Vec3& a);
/// a / |a| when |a| > 0.00001, otherwise the zero vector
Vec3 normalised(const Vec3& a);
/// d itself when d·d is exactly 1, otherwise normalised(d)
Vec3 unitOf(const Vec3& d);
/// the part of a along d
Vec3 along(const Vec3& a, const Vec3& d);
/// the part of a across d: a − along(a, d)
Vec3 across(const Vec3& a, const Vec3& d);
/// a·unitOf(d)
float speedAlong(const Vec3& a, const Vec3& d);
/// a moved toward target by step (a negative step moves away); target once within reach
Vec3 moveToward(const Vec3& a, const Vec3& target, float step);
/// a projected onto the plane with normal n (a itself when n is the zero vector)
Vec3 flatten(const Vec3& a, const Vec3& n);
/// angle between a and b in degrees, 0 when either is (nearly) zero
float angleBetween(const Vec3& a, const Vec3& b);
/// a·a < 1e-10
bool isZero(const Vec3& a);

}  // namespace ju
