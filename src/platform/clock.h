#pragma once
// The date and time the game may ask for. Game code never reads the wall clock: the app fixes
// a civil date-time at start-up (from the command line, or from the system clock in the real
// window), and every read during the run returns that same moment, so runs replay exactly.

#include <optional>
#include <string_view>

namespace ju {

struct DateTime {
    int year = 2026;
    int month = 1;   ///< 1..12
    int day = 1;     ///< 1..length of the month
    int hour = 12;   ///< 0..23
    int minute = 0;  ///< 0..59
    int second = 0;  ///< 0..59

    bool operator==(const DateTime&) const = default;
};

class PlatformClock {
public:
    /// Called by the app at start-up. Returns false and keeps the previous moment when `moment`
    /// is not a real date-time.
    bool setFixed(const DateTime& moment);
    /// the fixed moment; 2026-01-01 12:00:00 until the app sets one
    const DateTime& now() const { return m_now; }

    /// "YYYY-MM-DD" (years 1..9999, real days only: no 2025-02-29) at noon; nothing otherwise
    static std::optional<DateTime> parseDate(std::string_view text);
    static bool isValid(const DateTime& moment);
    static bool isLeapYear(int year);
    /// days in that month (28..31); 0 for a month outside 1..12
    static int daysInMonth(int year, int month);

private:
    DateTime m_now;
};

}  // namespace ju
