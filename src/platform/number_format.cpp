/*
 * Writes numbers as text using the symbols ICU holds for a locale. floatText() and
 * generalNumberText() take their digits from shortestText() and swap the point for
 * decimalSeparator(), while wholeNumberText() leaves rounding and grouping to ICU. When ICU
 * reports a failure the functions fall back to plain text, so callers get no error to handle.
 */
#include "platform/number_format.h"

#include <cmath>

#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>
#include <unicode/numberformatter.h>

#include "platform/float_text.h"

namespace ju {

namespace {
icu::Locale icuLocale(std::string_view name) {
    // ICU wants a null-terminated string, which a string_view does not promise, hence the
    // temporary copy.
    icu::Locale locale(std::string(name).c_str());
    if (locale.isBogus() || name.empty()) return icu::Locale("en_US");
    return locale;
}
}  // namespace

std::string decimalSeparator(std::string_view locale) {
    // ICU calls do nothing when handed a status that already holds a failure, so it has to start
    // as U_ZERO_ERROR.
    UErrorCode status = U_ZERO_ERROR;
    icu::DecimalFormatSymbols symbols(icuLocale(locale), status);
    if (U_FAILURE(status)) return ".";
    std::string out;
    symbols.getSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol).toUTF8String(out);
    return out.empty() ? std::string(".") : out;
}

std::string floatText(float value, std::string_view locale) {
    std::string text = shortestText(value);
    // The separator is UTF-8 and may be longer than the one byte it replaces, as the two-byte
    // Arabic one is. Text without a point stays as it is.
    if (const auto dot = text.find('.'); dot != std::string::npos) text.replace(dot, 1, decimalSeparator(locale));
    return text;
}

std::string wholeNumberText(double value, std::string_view locale) {
    // NaN and the infinities have no whole-number form and llround has no defined result for them,
    // so they take the fixed words of generalNumberText().
    if (!std::isfinite(value)) return generalNumberText(static_cast<float>(value), locale);
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale loc = icuLocale(locale);
    // The locale's own separators, with the digits 0 to 9 every other number on the board uses.
    icu::DecimalFormatSymbols symbols(loc, status);
    // llround also rounds ties away from zero, so the fallback shows the same value without
    // grouping: 2206.5 gives "2207".
    if (U_FAILURE(status)) return std::to_string(std::llround(value));
    // Listed in digit order, because the loop below pairs index d with the character '0' + d.
    static constexpr icu::DecimalFormatSymbols::ENumberFormatSymbol k_digits[10] = {
        icu::DecimalFormatSymbols::kZeroDigitSymbol,  icu::DecimalFormatSymbols::kOneDigitSymbol,
        icu::DecimalFormatSymbols::kTwoDigitSymbol,   icu::DecimalFormatSymbols::kThreeDigitSymbol,
        icu::DecimalFormatSymbols::kFourDigitSymbol,  icu::DecimalFormatSymbols::kFiveDigitSymbol,
        icu::DecimalFormatSymbols::kSixDigitSymbol,   icu::DecimalFormatSymbols::kSevenDigitSymbol,
        icu::DecimalFormatSymbols::kEightDigitSymbol, icu::DecimalFormatSymbols::kNineDigitSymbol};
    for (int d = 0; d < 10; ++d) symbols.setSymbol(k_digits[d], icu::UnicodeString(static_cast<char16_t>(u'0' + d)));
    // ICU's "half up" rounds ties away from zero: 0.5 gives 1 and -0.5 gives -1. Every thousand
    // is grouped, also where the locale's own rule leaves four digits alone ("2.206" in es_ES).
    const icu::UnicodeString text = icu::number::NumberFormatter::withLocale(loc)
                                        .symbols(symbols)
                                        .grouping(UNUM_GROUPING_ON_ALIGNED)
                                        .precision(icu::number::Precision::integer())
                                        .roundingMode(UNUM_ROUND_HALFUP)
                                        .formatDouble(value, status)
                                        .toString(status);
    if (U_FAILURE(status)) return std::to_string(std::llround(value));
    std::string out;
    text.toUTF8String(out);
    return out;
}

std::string generalNumberText(float value, std::string_view locale) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Negative zero compares equal to 0.0f, so the assignment replaces it with positive zero.
    if (value == 0.0f) value = 0.0f;  // no "-0"
    const bool exponent = std::fabs(value) >= 1e15f;
    std::string text = shortestText(value, exponent ? FloatForm::Scientific : FloatForm::Fixed);
    if (const auto dot = text.find('.'); dot != std::string::npos) text.replace(dot, 1, decimalSeparator(locale));
    if (const auto e = text.find('e'); e != std::string::npos) text[e] = 'E';
    return text;
}

}  // namespace ju
