// The score formats of the result page: whole numbers grouped as the locale groups them, and the
// plain general format of the All-green label.

#include <gtest/gtest.h>

#include "platform/number_format.h"

namespace ju {
namespace {

struct FormatRow {
    double value;
    const char* locale;
    const char* text;
};

TEST(WholeNumberText, RoundsHalfAwayFromZeroAndGroupsByLocale) {
    const FormatRow rows[] = {
        {2206.0, "en_US", "2,206"},
        {2206.0, "de_DE", "2.206"},
        {2206.0, "fr_FR", "2\u202f206"},
        // Every thousand is grouped, also where the locale's own rule waits for five digits.
        {2206.0, "es_ES", "2.206"},
        {2206.0, "pl_PL", "2\u00a0206"},
        {2206.0, "pt_PT", "2\u00a0206"},
        {2206.0, "bg_BG", "2\u00a0206"},
        {2206.0, "lv_LV", "2\u00a0206"},
        {2206.0, "et_EE", "2\u00a0206"},
        {1234567.0, "es_ES", "1.234.567"},
        {1234567.0, "hi_IN", "12,34,567"},  // the locale's own group sizes stay
        // Latin digits with the locale's own separators, where the locale writes its own digits.
        {2206.0, "ar_EG", "2\u066c206"},
        {2206.0, "ar_SA", "2\u066c206"},
        {2206.0, "fa_IR", "2\u066c206"},
        {2206.0, "bn_BD", "2,206"},
        {2206.0, "mr_IN", "2,206"},
        {2206.0, "ne_NP", "2,206"},
        {2206.0, "my_MM", "2,206"},
        {1234567.0, "en_US", "1,234,567"},
        {0.0, "en_US", "0"},
        {6.0, "en_US", "6"},
        {2206.5, "en_US", "2,207"},
        {2.5, "en_US", "3"},  // not to even
        {0.5, "en_US", "1"},
        {-0.5, "en_US", "-1"},  // away from zero on both sides
        {2206.49, "en_US", "2,206"},
        {2206.0, "", "2,206"},  // no locale: English
    };
    for (const auto& r : rows) EXPECT_EQ(wholeNumberText(r.value, r.locale), r.text) << r.value << " " << r.locale;
}

TEST(GeneralNumberText, NoGroupsAndNoPointForWholeValues) {
    const FormatRow rows[] = {
        {0.0, "en_US", "0"},       {150.0, "en_US", "150"},  {600.0, "de_DE", "600"},
        {1234.0, "en_US", "1234"}, {-0.0, "en_US", "0"},     {0.5, "en_US", "0.5"},
        {0.5, "de_DE", "0,5"},     {1e15, "en_US", "1E+15"}, {123456789.0, "en_US", "123456792"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(generalNumberText(static_cast<float>(r.value), r.locale), r.text) << r.value << " " << r.locale;
}

// One board, one digit system: the score, the All-green total and the hold time all in 0 to 9,
// each with the locale's own separators.
TEST(NumberTexts, LatinDigitsEverywhereWithTheLocalesSeparators) {
    struct Row {
        const char* locale;
        const char* score;
        const char* holdTime;
    };
    const Row rows[] = {
        {"ar_EG", "1\u066c100", "0\u066b04"}, {"ar_SA", "1\u066c100", "0\u066b04"},
        {"fa_IR", "1\u066c100", "0\u066b04"}, {"bn_BD", "1,100", "0.04"},
        {"mr_IN", "1,100", "0.04"},           {"ne_NP", "1,100", "0.04"},
        {"my_MM", "1,100", "0.04"},           {"de_DE", "1.100", "0,04"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(wholeNumberText(1100.0, r.locale), r.score) << r.locale;
        EXPECT_EQ(generalNumberText(450.0f, r.locale), "450") << r.locale;
        EXPECT_EQ(floatText(0.04f, r.locale), r.holdTime) << r.locale;
    }
}

}  // namespace
}  // namespace ju
