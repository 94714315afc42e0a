#pragma once
// The first-letter capitalisation of the player's name, by the device locale's rules.

#include <string>
#include <string_view>

namespace ju::flow {

/// The first character of UTF-8 text: the bytes of its first code point. A byte that does not
/// begin a well-formed code point is a character of its own; empty text has none.
std::string_view firstCharacter(std::string_view text);

/// Upper-cases UTF-8 text with the full case mapping of the locale (ICU's), so one character
/// may become several: "ß" is "SS" in German, "i" is "İ" in Turkish. Text that is not
/// well-formed UTF-8 comes back unchanged.
std::string toUpperCase(std::string_view text, const std::string& locale);

}  // namespace ju::flow
