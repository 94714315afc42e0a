#pragma once
// Numbers as the player reads them, in the device locale's conventions (ICU's rules).

#include <string>
#include <string_view>

namespace ju {

/// The locale's decimal separator ("." in en_US, "," in de_DE); unknown locales use en_US's.
std::string decimalSeparator(std::string_view locale);
/// The shortest text that reads back to the same 32-bit float, with the locale's decimal
/// separator: 0.16f is "0.16" in en_US and "0,16" in de_DE.
std::string floatText(float value, std::string_view locale);

}  // namespace ju
