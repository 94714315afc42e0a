#pragma once
// Where a playing emitter's particles are at a moment: every particle is born at a fixed time of
// the emitter's play and flies along a direction of its own, so the same time always gives the
// same picture (screenshots, tests) and nothing is kept between frames.

#include <vector>

#include "platform/math.h"

namespace ju {
class ParticleEmitter;
}

namespace ju::render {

struct Particle {
    Vec3 position{0.0f};  ///< world (units)
    float size = 0.0f;    ///< diameter (units)
    Vec4 color{1.0f};
};

/// most particles drawn for one emitter
inline constexpr int k_maxParticlesPerEmitter = 256;

/// Appends the particles of the emitter alive now, around its object's world position; none when
/// it is not playing.
void particlesOf(const ParticleEmitter& emitter, std::vector<Particle>& out);

}  // namespace ju::render
