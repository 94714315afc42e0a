/*
 * Converts between Euler angles in degrees and quaternions, and supplies small vector helpers
 * whose results depend on their arguments alone. The direction helpers build on each other:
 * unitOf() feeds along() and speedAlong(), and across() subtracts what along() returns. A
 * direction too short to normalise becomes zero there, so across() then gives back its input.
 */
#include "platform/math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ju {

Quat eulerDegrees(const Vec3& d) {
    const Vec3 r = glm::radians(d);
    const Quat qx = glm::angleAxis(r.x, k_right);
    const Quat qy = glm::angleAxis(r.y, k_up);
    const Quat qz = glm::angleAxis(r.z, k_forward);
    return qy * qx * qz;
}

Vec3 toEulerDegrees(const Quat& q) {
    // Inverse of Y * X * Z: pitch from the forward axis' height, the rest from the matrix.
    const glm::mat3 m = glm::mat3_cast(q);
    // glm indexes column first, so m[2] is the rotated forward axis. A pitch of 30 degrees gives
    // it a height of -0.5, hence sx = 0.5 and asin gives 30 back.
    const float sx = -m[2][1];
    float x, y, z;
    if (std::abs(sx) < 0.9999f) {
        x = std::asin(sx);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Close to straight up or down, yaw and roll turn about the same axis and cannot be told
        // apart. Roll is set to 0 and yaw takes the whole turn.
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    auto wrap = [](float deg) {
        // fmod keeps the sign of its input, so -30 stays -30 and needs the added turn to become
        // 330.
        float w = std::fmod(deg, 360.0f);
        return w < 0 ? w + 360.0f : w;
    };
    return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

float magnitude(const Vec3& a) { return std::sqrt(glm::dot(a, a)); }

Vec3 normalised(const Vec3& a) {
    const float length = magnitude(a);
    return length > 0.00001f ? a / length : Vec3(0.0f);
}

Vec3 unitOf(const Vec3& d) { return glm::dot(d, d) == 1.0f ? d : normalised(d); }

Vec3 along(const Vec3& a, const Vec3& d) {
    const Vec3 u = unitOf(d);
    return u * glm::dot(a, u);
}

Vec3 across(const Vec3& a, const Vec3& d) { return a - along(a, d); }

float speedAlong(const Vec3& a, const Vec3& d) { return glm::dot(a, unitOf(d)); }

Vec3 moveToward(const Vec3& a, const Vec3& target, float step) {
    // Without this, a negative step from the target itself would divide by a zero length.
    if (a == target) return target;
    const Vec3 delta = target - a;
    const float squared = glm::dot(delta, delta);
    if (step >= 0.0f && squared <= step * step) return target;
    return a + delta / std::sqrt(squared) * step;
}

Vec3 flatten(const Vec3& a, const Vec3& n) {
    const float nn = glm::dot(n, n);
    if (nn < std::numeric_limits<float>::denorm_min()) return a;
    // Dividing by n·n lets n have any length: a = (1, 2, 0) with n = (0, 2, 0) gives (1, 0, 0).
    return a - n * glm::dot(a, n) / nn;
}

float angleBetween(const Vec3& a, const Vec3& b) {
    const auto denominator = static_cast<float>(std::sqrt(static_cast<double>(glm::dot(a, a) * glm::dot(b, b))));
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the quotient just past 1, where acos would return NaN.
    const float cosine = std::clamp(glm::dot(a, b) / denominator, -1.0f, 1.0f);
    return static_cast<float>(std::acos(static_cast<double>(cosine))) * 57.29578f;
}

bool isZero(const Vec3& a) { return glm::dot(a, a) < 1e-10f; }

}  // namespace ju
