/*
 * Pins down the random generator: its exact output for a seed, its repeatability, and the bounds
 * of its integer and float draws. Each generator gets a constant seed, so even the statistical
 * checks give the same result on each run. Integer ranges leave out their end while float ranges
 * include both, and the two also treat reversed bounds differently.
 */
#include "platform/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <climits>
#include <map>

namespace ju {
namespace {

// Worked out by hand from the published xoshiro256** and splitmix64 steps; a change here
// means every recorded run would replay differently.
TEST(RandomTest, SeedZeroStartsWithTheReferenceSequence) {
    Random random(0);
    EXPECT_EQ(random.next(), 0x99ec5f36cb75f2b4ull);
    EXPECT_EQ(random.next(), 0xbf6e1f784956452aull);
    EXPECT_EQ(random.next(), 0x1a5f849d4933e6e0ull);
}

TEST(RandomTest, SameSeedGivesSameSequenceAndReseedingRestartsIt) {
    Random a(1234), b(1234), other(1235);
    bool differs = false;
    std::array<uint64_t, 100> first{};
    for (uint64_t& value : first) {
        value = a.next();
        EXPECT_EQ(value, b.next());
        // One difference in the hundred draws is enough; single values may coincide.
        differs |= value != other.next();
    }
    EXPECT_TRUE(differs) << "neighbouring seeds must not share a sequence";

    // Reseeding after a hundred draws must drop all progress and return to the first value.
    a.seed(1234);
    for (uint64_t value : first) EXPECT_EQ(a.next(), value);
}

TEST(RandomTest, RangeIntYieldsEveryValueBelowTheEndAndNeverTheEnd) {
    Random random(7);
    std::map<int, int> counts;
    const int draws = 30000;
    for (int i = 0; i < draws; ++i) ++counts[random.rangeInt(0, 3)];
    // The map is sorted by key, so three entries with 0 first and 2 last can only be 0, 1 and 2.
    // Each should be drawn about 10000 times, give or take 500.
    ASSERT_EQ(counts.size(), 3u);
    EXPECT_EQ(counts.begin()->first, 0);
    EXPECT_EQ(counts.rbegin()->first, 2);
    // Seeded, so this cannot flake; 5% of a third is well outside what a fair draw strays.
    for (const auto& [value, count] : counts) EXPECT_NEAR(count, draws / 3, draws / 60) << value;
}

TEST(RandomTest, RangeIntStaysInsideAwkwardRanges) {
    struct Case {
        int a, b;
        int low, high;  ///< every result must lie in [low, high]
    };
    // Limits at the ends of int catch overflow: INT_MAX - INT_MIN is 4294967295, which does not
    // fit in an int.
    const Case cases[] = {
        {5, 5, 5, 5},                              // empty range gives a
        {5, 2, 5, 5},                              // reversed range gives a
        {-3, -1, -3, -2},                          //
        {INT_MIN, INT_MIN + 1, INT_MIN, INT_MIN},  //
        {INT_MIN, INT_MAX, INT_MIN, INT_MAX - 1},  // the widest span does not overflow
        {INT_MAX - 1, INT_MAX, INT_MAX - 1, INT_MAX - 1},
    };
    Random random(99);
    for (const Case& c : cases) {
        // Starting at the opposite extremes lets the first draw set both.
        int low = INT_MAX, high = INT_MIN;
        for (int i = 0; i < 2000; ++i) {
            const int value = random.rangeInt(c.a, c.b);
            low = std::min(low, value);
            high = std::max(high, value);
        }
        EXPECT_GE(low, c.low) << c.a << ".." << c.b;
        EXPECT_LE(high, c.high) << c.a << ".." << c.b;
    }
}

TEST(RandomTest, FloatStepsReachBothEndsExactlyAndStayBetween) {
    // These pairs defeat the simple a + t * (b - a). From -FLT_MAX to FLT_MAX the difference
    // overflows to infinity, and from -1e30 to 1e-30 the small end is lost in rounding, so the
    // last step would give 0. The reversed pair has to run downwards from 2 to -5, whereas
    // rangeInt gives a for reversed bounds.
    const std::pair<float, float> ranges[] = {{0.0f, 1.0f},        {0.1f, 0.7f}, {-1e30f, 1e-30f},
                                              {-FLT_MAX, FLT_MAX}, {3.0f, 3.0f}, {2.0f, -5.0f}};
    for (const auto& [a, b] : ranges) {
        SCOPED_TRACE(testing::Message() << a << ".." << b);
        EXPECT_EQ(Random::stepToFloat(a, b, 0), a);
        EXPECT_EQ(Random::stepToFloat(a, b, Random::k_floatSteps), b);
        const float low = std::min(a, b), high = std::max(a, b);
        float previous = a;
        // Slightly less than a sixty-fourth of the steps, so samples drift off the even fractions.
        // A stride of zero would never finish, so k_floatSteps / 64 must be above 1.
        for (uint32_t u = 0; u <= Random::k_floatSteps; u += Random::k_floatSteps / 64 - 1) {
            const float value = Random::stepToFloat(a, b, u);
            EXPECT_GE(value, low);
            EXPECT_LE(value, high);
            EXPECT_TRUE(a <= b ? value >= previous : value <= previous) << "not monotonic at step " << u;
            previous = value;
        }
    }
}

TEST(RandomTest, RangeFloatAndValueStayInsideTheirRange) {
    Random random(3);
    double sum = 0.0;
    const int draws = 20000;
    for (int i = 0; i < draws; ++i) {
        const float v = random.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sum += v;
        const float r = random.rangeFloat(-2.5f, 4.0f);
        ASSERT_GE(r, -2.5f);
        ASSERT_LE(r, 4.0f);
    }
    // The mean of 20000 uniform draws has a standard deviation of about 0.002, so 0.01 allows
    // roughly five of them. Summing in double keeps rounding out of the result.
    EXPECT_NEAR(sum / draws, 0.5, 0.01);
}

}  // namespace
}  // namespace ju
