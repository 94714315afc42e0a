#include "platform/number_format.h"

#include <charconv>

#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>

namespace ju {

namespace {
icu::Locale icuLocale(std::string_view name) {
    icu::Locale locale(std::string(name).c_str());
    if (locale.isBogus() || name.empty()) return icu::Locale("en_US");
    return locale;
}
}  // namespace

std::string decimalSeparator(std::string_view locale) {
    UErrorCode status = U_ZERO_ERROR;
    icu::DecimalFormatSymbols symbols(icuLocale(locale), status);
    if (U_FAILURE(status)) return ".";
    std::string out;
    symbols.getSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol).toUTF8String(out);
    return out.empty() ? std::string(".") : out;
}

std::string floatText(float value, std::string_view locale) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    if (const auto dot = text.find('.'); dot != std::string::npos) text.replace(dot, 1, decimalSeparator(locale));
    return text;
}

}  // namespace ju
