#pragma once
// Stored counts (coins, premium, ranks, levels, scores) stop at the ends of their 32 bits
// instead of wrapping: a save or a preference at INT32_MAX stays there on the next coin.

#include <cstdint>
#include <limits>

namespace ju {

/// a + b, held within int32_t's range
constexpr int32_t addSaturated(int32_t a, int64_t b) {
    constexpr int64_t k_Low = std::numeric_limits<int32_t>::min();
    constexpr int64_t k_High = std::numeric_limits<int32_t>::max();
    // b itself may be anywhere in int64_t: clamp it first so the sum cannot overflow either
    if (b > k_High - k_Low) b = k_High - k_Low;
    if (b < k_Low - k_High) b = k_Low - k_High;
    const int64_t sum = int64_t{a} + b;
    return static_cast<int32_t>(sum > k_High ? k_High : sum < k_Low ? k_Low : sum);
}

/// a * b, held within int32_t's range
constexpr int32_t mulSaturated(int32_t a, int32_t b) { return addSaturated(0, int64_t{a} * int64_t{b}); }

}  // namespace ju
