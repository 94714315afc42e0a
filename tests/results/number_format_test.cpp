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
        {2206.0, "es_ES", "2206"},  // Spanish groups only from five digits
        {1234567.0, "en_US", "1,234,567"},
        {0.0, "en_US", "0"},
        {6.0, "en_US", "6"},
        {2206.5, "en_US", "2,207"},
        {2.5, "en_US", "3"},    // not to even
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

}  // namespace
}  // namespace ju
