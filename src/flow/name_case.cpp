/*
 * Splits off the first character of a UTF-8 name and upper-cases text through ICU, leaving
 * malformed bytes as they are.
 */
#include "flow/name_case.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <cstdint>

namespace ju::flow {

std::string_view firstCharacter(std::string_view text) {
    if (text.empty()) return {};
    int32_t next = 0;
    UChar32 c = 0;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    // The macro moves next past what it read and makes c negative for a malformed sequence.
    U8_NEXT(bytes, next, static_cast<int32_t>(text.size()), c);
    // A bad sequence yields exactly one byte, however far next moved; a well-formed "é" yields
    // both of its bytes.
    return c < 0 ? text.substr(0, 1) : text.substr(0, static_cast<size_t>(next));
}

namespace {

bool wellFormed(std::string_view text) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    // U8_NEXT advances i itself, by at least one byte, so the loop ends on bad input too.
    for (int32_t i = 0; i < length;) {
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        if (c < 0) return false;
    }
    return true;
}

}  // namespace

std::string toUpperCase(std::string_view text, const std::string& locale) {
    // ICU would read bad bytes as U+FFFD; a byte the player typed must not turn into that.
    if (!wellFormed(text)) return std::string(text);
    icu::UnicodeString unicode =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    // The locale picks the mapping, so the same letter can give different capitals on two devices.
    unicode.toUpper(icu::Locale::createFromName(locale.c_str()));
    std::string out;
    unicode.toUTF8String(out);
    return out;
}

}  // namespace ju::flow
