#include "platform/math.h"

#include <cmath>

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
    const float sx = -m[2][1];
    float x, y, z;
    if (std::abs(sx) < 0.9999f) {
        x = std::asin(sx);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    auto wrap = [](float deg) {
        float w = std::fmod(deg, 360.0f);
        return w < 0 ? w + 360.0f : w;
    };
    return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

}  // namespace ju
