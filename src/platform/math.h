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

}  // namespace ju
