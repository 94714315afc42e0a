/*
 * Checks how dates are parsed and how a clock holds a fixed moment. Text goes through a table of
 * valid and invalid dates, while the clock is set to moments and read back; both refuse days that
 * the calendar does not have.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

namespace ju {
namespace {

TEST(ClockTest, ParseDateAcceptsOnlyRealDays) {
    struct Case {
        const char* text;
        bool valid;
        int year, month, day;
    };
    // Beyond calendar errors, the table covers errors of form: a missing digit, other separators,
    // a trailing space, a sign and a letter.
    const Case cases[] = {
        {"2026-01-01", true, 2026, 1, 1},
        {"2026-12-31", true, 2026, 12, 31},
        {"2024-02-29", true, 2024, 2, 29},  // leap year
        {"2000-02-29", true, 2000, 2, 29},  // every 400th year leaps
        {"0001-01-01", true, 1, 1, 1},
        {"9999-12-31", true, 9999, 12, 31},
        {"1900-02-29", false, 0, 0, 0},  // a century that does not leap
        {"2025-02-29", false, 0, 0, 0},
        {"2026-02-30", false, 0, 0, 0},
        {"2026-04-31", false, 0, 0, 0},
        {"2026-06-31", false, 0, 0, 0},
        {"2026-13-01", false, 0, 0, 0},
        {"2026-00-10", false, 0, 0, 0},
        {"2026-01-00", false, 0, 0, 0},
        {"2026-01-32", false, 0, 0, 0},
        {"0000-01-01", false, 0, 0, 0},
        {"2026-1-01", false, 0, 0, 0},
        {"2026/01/01", false, 0, 0, 0},
        {"2026-01-01 ", false, 0, 0, 0},
        {"+026-01-01", false, 0, 0, 0},
        {"2026-01-0a", false, 0, 0, 0},
        {"", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = PlatformClock::parseDate(c.text);
        ASSERT_EQ(parsed.has_value(), c.valid);
        if (!parsed) continue;
        EXPECT_EQ(parsed->year, c.year);
        EXPECT_EQ(parsed->month, c.month);
        EXPECT_EQ(parsed->day, c.day);
        // A date given without a time is read as noon.
        EXPECT_EQ(parsed->hour, 12);
        EXPECT_EQ(parsed->minute, 0);
    }
}

TEST(ClockTest, HoldsTheMomentItWasGivenAndRefusesImpossibleOnes) {
    PlatformClock clock;
    EXPECT_EQ(clock.now(), (DateTime{2026, 1, 1, 12, 0, 0}));

    const DateTime evening{2027, 3, 14, 23, 59, 59};
    EXPECT_TRUE(clock.setFixed(evening));
    EXPECT_EQ(clock.now(), evening);

    // One field is wrong in each: 29 February in a common year, hour 24, minute 60 and second -1.
    const DateTime impossible[] = {
        {2027, 2, 29, 10, 0, 0}, {2027, 3, 14, 24, 0, 0}, {2027, 3, 14, 10, 60, 0}, {2027, 3, 14, 10, 0, -1}};
    for (const DateTime& moment : impossible) EXPECT_FALSE(clock.setFixed(moment));
    // A refused moment leaves the last accepted one in place.
    EXPECT_EQ(clock.now(), evening);
}

}  // namespace
}  // namespace ju
