#include "platform/random.h"

namespace ju {

namespace {

constexpr uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

uint64_t splitmix64(uint64_t& state) {
    uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

}  // namespace

void Random::seed(uint64_t seed) {
    // splitmix64 spreads any seed, 0 included, into a state that is never all zero.
    for (uint64_t& word : m_state) word = splitmix64(seed);
}

uint64_t Random::next() {
    const uint64_t result = rotl(m_state[1] * 5, 7) * 9;
    const uint64_t t = m_state[1] << 17;
    m_state[2] ^= m_state[0];
    m_state[3] ^= m_state[1];
    m_state[1] ^= m_state[2];
    m_state[0] ^= m_state[3];
    m_state[2] ^= t;
    m_state[3] = rotl(m_state[3], 45);
    return result;
}

uint64_t Random::below(uint64_t bound) {
    // Draws under 2^64 mod bound are dropped so every remainder is equally likely.
    const uint64_t threshold = (0 - bound) % bound;
    uint64_t x = next();
    while (x < threshold) x = next();
    return x % bound;
}

int Random::rangeInt(int a, int b) {
    if (b <= a) return a;
    const auto span = static_cast<uint64_t>(static_cast<int64_t>(b) - static_cast<int64_t>(a));
    return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(below(span)));
}

float Random::rangeFloat(float a, float b) {
    return stepToFloat(a, b, static_cast<uint32_t>(below(uint64_t{k_floatSteps} + 1)));
}

float Random::stepToFloat(float a, float b, uint32_t u) {
    // In double both products are exact (24-bit step times a 24-bit mantissa), so u = 0 gives
    // exactly a, u = k_floatSteps exactly b, and the blend never leaves [a, b].
    const double t = static_cast<double>(u) / k_floatSteps;
    return static_cast<float>(static_cast<double>(a) * (1.0 - t) + static_cast<double>(b) * t);
}

}  // namespace ju
