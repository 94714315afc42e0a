#pragma once
// The one seedable random generator of the game. The generator and every mapping to ranges are
// our own (xoshiro256** seeded through splitmix64), so a seed plays the same on every platform
// and standard library; no std distribution is used anywhere.

#include <array>
#include <cstdint>

namespace ju {

class Random {
public:
    /// steps of rangeFloat: it picks one of k_floatSteps + 1 evenly spaced values, both ends included
    static constexpr uint32_t k_floatSteps = 1u << 24;

    explicit Random(uint64_t seed = 0) { this->seed(seed); }

    /// restarts the sequence: the same seed gives the same draws
    void seed(uint64_t seed);

    /// an integer in [a, b): never b; a when b <= a
    int rangeInt(int a, int b);
    /// a float in [a, b], both ends included
    float rangeFloat(float a, float b);
    /// a float in [0, 1], both ends included
    float value() { return rangeFloat(0.0f, 1.0f); }

    /// the next raw 64 bits of the sequence
    uint64_t next();

    /// The value rangeFloat returns for step u of k_floatSteps: exactly a at 0, exactly b at
    /// k_floatSteps, and never outside [a, b] between.
    static float stepToFloat(float a, float b, uint32_t u);

private:
    /// an integer in [0, bound) with no bias; bound > 0
    uint64_t below(uint64_t bound);

    std::array<uint64_t, 4> m_state{};
};

}  // namespace ju
