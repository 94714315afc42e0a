/*
 * Reduces locale text from the command line or the environment to a name ICU recognises.
 * deviceLocale() chooses between the two sources, localeFromEnvironment() chooses the variable,
 * and both pass the text to localeFromPosixValue(), whose empty result means the text is unusable.
 */
#include "platform/locale_env.h"

#include <unicode/locid.h>

#include <cctype>
#include <cstdlib>
#include <string>

namespace ju {

std::string localeFromPosixValue(std::string_view value) {
    // "language_REGION.encoding@modifier": only language and region name a locale for ICU.
    const size_t cut = value.find_first_of(".@");
    // With neither '.' nor '@' in the value, cut is npos and substr keeps all of it.
    std::string name(value.substr(0, cut));
    for (char& c : name)
        if (c == '-') c = '_';
    if (name.empty() || name == "C" || name == "POSIX") return {};
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return {};

    const icu::Locale locale = icu::Locale::createFromName(name.c_str());
    if (locale.isBogus() || *locale.getLanguage() == '\0' || *locale.getVariant() != '\0') return {};
    // ICU has a three-letter code for every language and region it knows, and none for others.
    if (*locale.getISO3Language() == '\0') return {};
    if (*locale.getCountry() != '\0' && *locale.getISO3Country() == '\0') return {};
    return locale.getName();
}

std::string localeFromEnvironment(const std::function<const char*(const char*)>& lookup) {
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = lookup(variable);
        if (!value || *value == '\0') continue;
        std::string locale = localeFromPosixValue(value);
        // The first non-empty variable settles the matter even when its value is unusable:
        // LC_ALL=C beside LANG=de_DE.UTF-8 gives en_US, and LANG is not consulted.
        return locale.empty() ? k_fallbackLocale : locale;
    }
    return k_fallbackLocale;
}

std::string localeFromEnvironment() {
    return localeFromEnvironment([](const char* variable) -> const char* { return std::getenv(variable); });
}

std::string deviceLocale(std::string_view commandLine) {
    if (commandLine.empty()) return localeFromEnvironment();
    std::string locale = localeFromPosixValue(commandLine);
    return locale.empty() ? k_fallbackLocale : locale;
}

}  // namespace ju
