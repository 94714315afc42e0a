/*
 * Works out an emitter's live particles from its clock alone: the play time gives the range of
 * birth numbers, and each number is hashed with the object's id into a direction and a speed.
 * Position, size and alpha then follow from the age in one step. Results are added to the caller's
 * vector, which is not cleared here.
 */
#include "render/particle_field.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/object.h"
#include "platform/particles.h"

namespace ju::render {

namespace {

/// a well-mixed 32-bit value from a particle's number and its emitter
uint32_t mix(uint32_t a, uint32_t b) {
    uint32_t h = a * 0x9e3779b1u ^ (b + 0x7f4a7c15u + (a << 6) + (a >> 2));
    h ^= h >> 16;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    h *= 0xc2b2ae35u;
    h ^= h >> 16;
    return h;
}

float unit(uint32_t h) { return static_cast<float>(h & 0xffffffu) / static_cast<float>(0xffffffu); }

}  // namespace

void particlesOf(const ParticleEmitter& emitter, std::vector<Particle>& out) {
    // Rate and lifetime are divisors below, so zero or negative ones must leave here.
    if (!emitter.isPlaying() || emitter.emissionRate <= 0.0f || emitter.startLifetime <= 0.0f) return;
    const float t = emitter.time();
    const float rate = emitter.emissionRate;
    const float life = emitter.startLifetime;
    // births at i / rate, while emitting, of which those younger than their life are alive
    const float emitEnd = emitter.loop ? t : std::min(t, emitter.duration);
    const int last = static_cast<int>(std::floor(emitEnd * rate));
    // At t = 5, rate 10 and life 2 this gives births 30 to 50; number 30 is exactly 2 s old, and
    // the age test in the loop drops it.
    const int first = std::max(0, static_cast<int>(std::ceil((t - life) * rate)));
    // Over the cap the oldest go first: with last = 1000 the loop starts at 745 or later.
    const int from = std::max(first, last - k_maxParticlesPerEmitter + 1);
    const Vec3 origin = emitter.object().transform().position();
    const auto seed = static_cast<uint32_t>(emitter.object().id());
    for (int i = from; i <= last; ++i) {
        const float age = t - static_cast<float>(i) / rate;
        if (age < 0.0f || age >= life) continue;
        const uint32_t h = mix(static_cast<uint32_t>(i), seed);
        // a direction in the upper half, leaning outward
        const float around = unit(h) * 6.2831853f;
        const float up = 0.25f + 0.75f * unit(mix(h, 1u));
        // The sideways part that makes the direction one unit long; the max keeps rounding from
        // handing sqrt a negative number.
        const float out_ = std::sqrt(std::max(0.0f, 1.0f - up * up));
        const Vec3 direction(std::cos(around) * out_, up, std::sin(around) * out_);
        const float speed = emitter.startSpeed * (0.6f + 0.8f * unit(mix(h, 2u)));
        const float f = age / life;
        Particle p;
        p.position = origin + direction * speed * age;
        p.size = emitter.startSize * (1.0f - 0.6f * f);
        p.color = emitter.startColor;
        p.color.w *= 1.0f - f;
        out.push_back(p);
    }
}

}  // namespace ju::render
