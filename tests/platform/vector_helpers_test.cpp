/*
 * Checks the vector functions of platform/math.h on small worked numbers and at their edges. The
 * cases share no state; each calls a function directly and compares the result, exactly where the
 * arithmetic allows it. The recurring concern is input without a usable direction, such as a zero
 * or tiny vector, which must give a defined result instead of a division by zero.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/math.h"

namespace ju {
namespace {

TEST(VectorHelpers, NormalisedAndUnitTreatTinyVectorsAsNoDirection) {
    EXPECT_EQ(normalised({3.0f, 0.0f, 4.0f}), Vec3(0.6f, 0.0f, 0.8f));
    EXPECT_EQ(normalised({0.00001f, 0.0f, 0.0f}), Vec3(0.0f));  // |a| must exceed 0.00001
    EXPECT_EQ(normalised({0.0000101f, 0.0f, 0.0f}), Vec3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(unitOf({0.0f, 2.0f, 0.0f}), k_up);
}

TEST(VectorHelpers, AlongAndAcrossSplitAVector) {
    const Vec3 a(3.0f, 4.0f, -2.0f);
    // The axis is normalised first, so its length of 5 does not scale the result. along and across
    // add up to the original vector: (0, 4, 0) + (3, 0, -2).
    EXPECT_EQ(along(a, {0.0f, 5.0f, 0.0f}), Vec3(0.0f, 4.0f, 0.0f));
    EXPECT_EQ(across(a, k_up), Vec3(3.0f, 0.0f, -2.0f));
    // The result is signed: a moves up at 4 while the axis points down, which gives -4.
    EXPECT_EQ(speedAlong(a, {0.0f, -2.0f, 0.0f}), -4.0f);
    EXPECT_EQ(along(a, Vec3(0.0f)), Vec3(0.0f));  // no direction, no part along it
}

TEST(VectorHelpers, MoveTowardStopsAtTheTargetAndCanBackAway) {
    struct Case {
        Vec3 from, to;
        float step;
        Vec3 expected;
    };
    const Case cases[] = {
        {{5, 0, 0}, {0, 0, 0}, 2.0f, {3, 0, 0}},  {{1, 0, 0}, {0, 0, 0}, 2.0f, {0, 0, 0}},  // no overshoot
        {{2, 0, 0}, {0, 0, 0}, 2.0f, {0, 0, 0}},                                            // exactly within reach
        {{2, 0, 0}, {0, 0, 0}, -1.0f, {3, 0, 0}},  // a negative step moves away
        {{0, 0, 0}, {0, 0, 0}, -1.0f, {0, 0, 0}},  // at the target, even backing away
    };
    for (const Case& c : cases) EXPECT_EQ(moveToward(c.from, c.to, c.step), c.expected);
}

TEST(VectorHelpers, FlattenProjectsOntoThePlaneUnlessTheNormalIsZero) {
    // The normal need not have unit length: a·n = 4 and n·n = 4, so exactly one n, (0, 2, 0), is
    // taken away.
    EXPECT_EQ(flatten({1.0f, 2.0f, 3.0f}, {0.0f, 2.0f, 0.0f}), Vec3(1.0f, 0.0f, 3.0f));
    EXPECT_EQ(flatten({1.0f, 2.0f, 3.0f}, Vec3(0.0f)), Vec3(1.0f, 2.0f, 3.0f));
    const Vec3 tiny(std::numeric_limits<float>::denorm_min(), 0.0f, 0.0f);  // n·n underflows to 0
    EXPECT_EQ(flatten({1.0f, 2.0f, 3.0f}, tiny), Vec3(1.0f, 2.0f, 3.0f));
}

TEST(VectorHelpers, AngleBetweenIsInDegreesAndSafeAtTheEdges) {
    EXPECT_FLOAT_EQ(angleBetween(k_up, k_right), 90.0f);
    EXPECT_FLOAT_EQ(angleBetween(k_up, -k_up), 180.0f);
    EXPECT_EQ(angleBetween(Vec3(0.0f), k_up), 0.0f);
    // Parallel vectors: the rounded cosine may land on either side of 1; never a NaN.
    for (int k = 1; k <= 200; ++k) {
        const Vec3 a(0.01f * static_cast<float>(k), 0.2f, 0.3f);
        const float angle = angleBetween(a, a * 3.0f);
        // A cosine just above 1 would make acos return NaN, and NaN fails both comparisons. One
        // just below 1 gives a small angle, about 0.02 degrees for one float step, hence the 0.05
        // allowance.
        ASSERT_TRUE(angle >= 0.0f && angle < 0.05f) << k;
    }
    EXPECT_TRUE(isZero({0.000009f, 0.0f, 0.0f}));
    EXPECT_FALSE(isZero({0.00002f, 0.0f, 0.0f}));
}

}  // namespace
}  // namespace ju
