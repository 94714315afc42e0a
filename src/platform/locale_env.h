#pragma once
// The device locale as the environment names it, for hosts that have no locale of their own
// to hand over (the window on a desktop). A phone tells the app its locale; a desktop says it
// through the usual variables.

#include <functional>
#include <string>
#include <string_view>

namespace ju {

/// the locale every host falls back to
inline constexpr const char* k_fallbackLocale = "en_US";

/// Turns a POSIX locale value ("de_DE.UTF-8", "tr_TR@euro", "fr-FR") into the name the game
/// uses ("de_DE", "tr_TR", "fr_FR"). "C", "POSIX", empty values and languages or regions ICU
/// does not know give the empty string.
std::string localeFromPosixValue(std::string_view value);

/// The first of LC_ALL, LC_NUMERIC and LANG that is set and not empty decides, as the C
/// library decides the numeric locale; its value is read by localeFromPosixValue. When that
/// gives nothing, the fallback locale. `lookup` reads one variable (nullptr when unset).
std::string localeFromEnvironment(const std::function<const char*(const char*)>& lookup);
/// the same, from the process environment
std::string localeFromEnvironment();

/// The locale a host runs with: `commandLine` when given (a --locale option) and usable,
/// else the environment's.
std::string deviceLocale(std::string_view commandLine);

}  // namespace ju
