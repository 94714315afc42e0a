// Number text made through fmt must match the standard library's to_chars character for
// character: traces, save files and labels written by the browser build are compared with the
// desktop's.
#include "platform/float_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

namespace ju {
namespace {

// The reference text for the comparisons. Shortest calls to_chars without a format, which lets the
// library choose between fixed and scientific by length; the other two forms name theirs.
template <class T>
std::string standardText(T value, FloatForm form) {
    char buffer[1200];  // the fixed text of the smallest double
    const auto result = form == FloatForm::Shortest ? std::to_chars(buffer, buffer + sizeof buffer, value)
                        : form == FloatForm::Fixed
                            ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
                            : std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    // to_chars writes no terminating null, so the string is cut at the end pointer it returns.
    return std::string(buffer, result.ptr);
}

// Copies the bit pattern with memcpy, as reading it through a cast pointer would be undefined.
// Bits must be as wide as T: 32 bits for float, 64 for double.
template <class T, class Bits>
T fromBits(Bits bits) {
    T value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

constexpr FloatForm k_forms[] = {FloatForm::Shortest, FloatForm::Fixed, FloatForm::Scientific};

TEST(FloatText, MatchesToCharsOnChosenValues) {
    // Covers both zeros, whole numbers, sizes around which the shortest form changes between fixed
    // and scientific, and the ends of the range down to the smallest denormal.
    const float floats[] = {0.0f,
                            -0.0f,
                            1.0f,
                            -3.0f,
                            0.1f,
                            0.016666668f,
                            1e-5f,
                            1.5e-7f,
                            12345678.0f,
                            123456.7f,
                            1e10f,
                            1e15f,
                            2.5e20f,
                            100.0f,
                            1234567.0f,
                            0.001f,
                            9.999999e-5f,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::denorm_min()};
    for (float v : floats)
        for (FloatForm form : k_forms) EXPECT_EQ(shortestText(v, form), standardText(v, form)) << v;
    // 1e22 is the largest power of ten a double holds exactly and 1e23 has to be rounded, so the
    // pair tests digit choice on both sides of that limit.
    const double doubles[] = {0.0, 1.0 / 3.0, 1e22, 1e23, 5e-324, 123.456, 1e100, 299792458.0, -0.000123};
    for (double v : doubles)
        for (FloatForm form : k_forms) EXPECT_EQ(shortestText(v, form), standardText(v, form)) << v;
}

TEST(FloatText, MatchesToCharsOnRandomBitPatterns) {
    // The seed is fixed and the generator's sequence is set by the standard, so a failing pass
    // number leads back to the same bits.
    std::mt19937_64 random(20261224);
    int checked = 0;
    for (int i = 0; i < 20000; ++i) {
        // The float takes the low 32 bits of one draw and the double a whole second draw, so a
        // pass uses two draws whether or not the values are finite.
        const auto f = fromBits<float>(static_cast<uint32_t>(random()));
        const auto d = fromBits<double>(static_cast<uint64_t>(random()));
        for (FloatForm form : k_forms) {
            if (std::isfinite(f)) {
                ASSERT_EQ(shortestText(f, form), standardText(f, form)) << "float bits " << i;
                ++checked;
            }
            if (std::isfinite(d)) {
                ASSERT_EQ(shortestText(d, form), standardText(d, form)) << "double bits " << i;
            }
        }
    }
    // At most 20000 * 3 = 60000 float checks are possible, and about one pattern in 256 is
    // infinite or NaN. The bound catches a loop that skips far more than that.
    EXPECT_GT(checked, 50000);
}

TEST(FloatText, NonFiniteValues) {
    EXPECT_EQ(shortestText(std::numeric_limits<float>::infinity()), "inf");
    EXPECT_EQ(shortestText(-std::numeric_limits<double>::infinity()), "-inf");
    EXPECT_EQ(shortestText(std::numeric_limits<float>::quiet_NaN()), "nan");
    std::string out = "x=";
    // Appends to what the string already holds instead of replacing it.
    appendShortest(out, 0.25f);
    EXPECT_EQ(out, "x=0.25");
}

TEST(FloatText, ParsesWhatFromCharsParses) {
    struct Case {
        const char* text;
        bool ok;
    };
    const Case cases[] = {{"1.5", true},  {"-0.25", true},  {"2e3", true},    {".5", true},     {"5.", true},
                          {"1e-3", true}, {"inf", true},    {"0", true},      {"+1", false},    {" 1", false},
                          {"1 ", false},  {"0x10", false},  {"", false},      {"-", false},     {"1e", false},
                          {"abc", false}, {"1.2.3", false}, {"1e999", false}, {"1e-60", false}, {"1e-40", true},
                          {"--1", false}};
    for (const Case& c : cases) {
        float expected = 0.0f;
        const char* end = c.text + std::strlen(c.text);
        const auto standard = std::from_chars(c.text, end, expected);
        // from_chars accepts a valid start and stops, as at the x of "0x10" or the second dot of
        // "1.2.3", so the whole text counts as a number only if the pointer reached the end.
        const bool standardOk = standard.ec == std::errc() && standard.ptr == end;
        // Checks the table against the library first, so that a wrong row is not blamed on
        // parseFloat.
        ASSERT_EQ(standardOk, c.ok) << "the table is wrong about '" << c.text << "'";
        const auto parsed = parseFloat(c.text);
        ASSERT_EQ(parsed.has_value(), c.ok) << c.text;
        if (c.ok && std::isfinite(expected)) {
            EXPECT_EQ(*parsed, expected) << c.text;
        }
        double wide = 0.0;
        const auto standardWide = std::from_chars(c.text, end, wide);
        // The table's ok speaks for float and cannot be used here: "1e-60" is too small for a
        // float but fits a double.
        EXPECT_EQ(parseDouble(c.text).has_value(), standardWide.ec == std::errc() && standardWide.ptr == end) << c.text;
    }
    // every float's shortest text reads back to the same float
    std::mt19937 random(7);
    for (int i = 0; i < 5000; ++i) {
        const auto f = fromBits<float>(static_cast<uint32_t>(random()));
        // NaN does not equal itself, so it would fail the comparison below even when read back
        // correctly.
        if (!std::isfinite(f)) continue;
        const auto back = parseFloat(shortestText(f));
        ASSERT_TRUE(back.has_value()) << shortestText(f);
        ASSERT_EQ(*back, f) << shortestText(f);
    }
}

}  // namespace
}  // namespace ju
