/*
 * Keeps one civil date-time that changes only through setFixed, and supplies stateless calendar
 * helpers. setFixed and parseDate both pass their candidate through isValid, which takes the
 * month's length, and with it the leap-year rule, from daysInMonth.
 */
#include "platform/clock.h"

namespace ju {

bool PlatformClock::setFixed(const DateTime& moment) {
    if (!isValid(moment)) return false;
    m_now = moment;
    return true;
}

// Century years count only when 400 divides them: 2000 and 2024 are leap years, 1900 is not.
bool PlatformClock::isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int PlatformClock::daysInMonth(int year, int month) {
    switch (month) {
        case 1:
        case 3:
        case 5:
        case 7:
        case 8:
        case 10:
        case 12: return 31;
        case 4:
        case 6:
        case 9:
        case 11: return 30;
        case 2: return isLeapYear(year) ? 29 : 28;
        default: return 0;
    }
}

bool PlatformClock::isValid(const DateTime& m) {
    return m.year >= 1 && m.year <= 9999 && m.month >= 1 && m.month <= 12 && m.day >= 1 &&
           m.day <= daysInMonth(m.year, m.month) && m.hour >= 0 && m.hour <= 23 && m.minute >= 0 && m.minute <= 59 &&
           m.second >= 0 && m.second <= 59;
}

std::optional<DateTime> PlatformClock::parseDate(std::string_view text) {
    // The length test comes first, so every fixed index below stays inside the text.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    auto number = [&](size_t from, size_t count) -> std::optional<int> {
        int value = 0;
        for (size_t i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9') return std::nullopt;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    const auto year = number(0, 4), month = number(5, 2), day = number(8, 2);
    if (!year || !month || !day) return std::nullopt;
    DateTime moment;
    moment.year = *year;
    moment.month = *month;
    moment.day = *day;
    // Digits alone do not make a date: "2025-02-29" reads as 2025, 2, 29, but daysInMonth gives
    // 28, so nothing is returned.
    if (!isValid(moment)) return std::nullopt;
    return moment;
}

}  // namespace ju
