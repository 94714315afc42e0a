// The device locale read from the environment, and the command line's word over it.

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "platform/locale_env.h"

namespace ju::test {
namespace {

// The tests go from one value to the whole choice: a single string is turned into a locale name or
// nothing, then several variables compete through a lookup function, then a command-line value is
// set above them.
TEST(LocaleEnv, PosixValuesBecomeLocaleNamesOrNothing) {
    // Encoding and modifier are dropped and a hyphen becomes an underscore, so "tr_TR.utf8@euro"
    // gives "tr_TR"; an unknown language or region empties the whole result, as "en_ZZ" does,
    // rather than leaving "en".
    const std::pair<const char*, const char*> cases[] = {
        {"en_US", "en_US"},
        {"de_DE.UTF-8", "de_DE"},
        {"tr_TR.utf8@euro", "tr_TR"},
        {"fr-FR", "fr_FR"},
        {"de", "de"},
        {"pt_BR.ISO-8859-1", "pt_BR"},
        {"C", ""},
        {"POSIX", ""},
        {"C.UTF-8", ""},
        {"", ""},
        {"xx_YY", ""},
        {"en_ZZ", ""},
        {"klingon", ""},
        {"de_DE ; rm", ""},
        {"en_US_POSIX", ""},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(localeFromPosixValue(value), expected) << "'" << value << "'";
}

// LC_ALL is asked before LC_NUMERIC, and that before LANG. A set but unusable value ends the
// search, so LC_ALL=C gives en_US even beside a German LANG.
TEST(LocaleEnv, TheFirstVariableSetDecidesAndAnUnusableOneFallsBackToEnglish) {
    using Env = std::map<std::string, std::string>;
    const std::pair<Env, const char*> cases[] = {
        {{}, "en_US"},
        {{{"LANG", "de_DE.UTF-8"}}, "de_DE"},
        {{{"LC_NUMERIC", "fr_FR.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, "fr_FR"},
        {{{"LC_ALL", "tr_TR.UTF-8"}, {"LC_NUMERIC", "fr_FR"}, {"LANG", "de_DE"}}, "tr_TR"},
        {{{"LC_ALL", ""}, {"LANG", "de_DE"}}, "de_DE"},   // empty counts as unset
        {{{"LC_ALL", "C"}, {"LANG", "de_DE"}}, "en_US"},  // C decides, and means no locale
        {{{"LC_NUMERIC", "POSIX"}, {"LANG", "de_DE"}}, "en_US"},
        {{{"LANG", "xx_YY.UTF-8"}}, "en_US"},
    };
    for (const auto& [env, expected] : cases) {
        // The lookup keeps unset (null) apart from set but empty (""), and its pointers stay valid
        // only while env lives.
        const std::string got = localeFromEnvironment([&env](const char* name) -> const char* {
            const auto it = env.find(name);
            return it == env.end() ? nullptr : it->second.c_str();
        });
        // An empty map has no first entry to print, hence the check.
        EXPECT_EQ(got, expected) << (env.empty() ? "(nothing set)" : env.begin()->first + "=" + env.begin()->second);
    }
}

TEST(LocaleEnv, TheCommandLineWinsOverTheEnvironment) {
    // The process environment is left as it is, so these results must hold whatever the machine
    // sets.
    EXPECT_EQ(deviceLocale("de_DE"), "de_DE");
    EXPECT_EQ(deviceLocale("tr-TR.UTF-8"), "tr_TR");
    EXPECT_EQ(deviceLocale("nonsense_XX"), "en_US");
}

}  // namespace
}  // namespace ju::test
