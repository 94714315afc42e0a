#pragma once
// Numbers as the player reads them, in the device locale's conventions (ICU's rules).

#include <string>
#include <string_view>

namespace ju {

/// The locale's decimal separator ("." in en_US, "," in de_DE, "٫" in ar_EG); unknown locales
/// use en_US's.
std::string decimalSeparator(std::string_view locale);
/// The shortest text that reads back to the same 32-bit float, with the locale's decimal
/// separator: 0.16f is "0.16" in en_US and "0,16" in de_DE.
std::string floatText(float value, std::string_view locale);
/// A whole number for a score: rounded half away from zero, no decimal part, every thousand
/// grouped with the locale's group separator: 2206 is "2,206" in en_US, "2.206" in de_DE and
/// es_ES, 2206.5 is "2,207". The digits are always 0 to 9, also where the locale writes its own
/// (ar_EG "2٬206"), so a score reads in the same digits as every other number on the screen.
std::string wholeNumberText(double value, std::string_view locale);
/// The plain general format: no group separators, whole values without a decimal point (150,
/// 600), others with the shortest digits that read back to the same float and the locale's
/// decimal separator; magnitudes from 1e15 on in exponent form ("1E+15").
std::string generalNumberText(float value, std::string_view locale);

}  // namespace ju
