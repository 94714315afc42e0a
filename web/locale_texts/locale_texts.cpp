// Prints every text the game makes through ICU, for each locale named on standard input (one a
// line): the decimal separator, grouped whole numbers, the general and hold-time numbers, a
// name upper-cased and the locale the environment's value resolves to. Run once with the data
// built into the page and once with ICU's full data (--icu-data FILE), the two outputs show
// whether the cut data changes anything a player can see.
//
// The first line says which data answered: the full data names languages, the cut data does not.

#include <unicode/locid.h>
#include <unicode/udata.h>
#include <unicode/unistr.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "flow/name_case.h"
#include "platform/locale_env.h"
#include "platform/number_format.h"

namespace {

std::vector<char> g_data;  // ICU reads the package in place for as long as the program runs

bool useData(const char* path) {
    std::ifstream in(path, std::ios::binary);
    g_data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (g_data.empty()) return false;
    UErrorCode status = U_ZERO_ERROR;
    udata_setCommonData(g_data.data(), &status);
    return U_SUCCESS(status);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--icu-data") {
        if (!useData(argv[2])) {
            std::fprintf(stderr, "locale_texts: cannot use '%s' as ICU's data\n", argv[2]);
            return 2;
        }
    } else if (argc != 1) {
        std::fprintf(stderr, "usage: locale_texts [--icu-data FILE] < LOCALES\n");
        return 2;
    }
    icu::UnicodeString german;
    icu::Locale("de").getDisplayLanguage(icu::Locale("en"), german);
    std::string name;
    german.toUTF8String(name);
    std::cout << "data: " << (name == "German" ? "full" : "cut") << "\n";

    const double wholes[] = {0.0, 6.0, -0.5, 2206.0, 2206.5, 1234567.0, 1e15};
    const float generals[] = {0.5f, 450.0f, 1234.5f, 1e15f};
    const char* names[] = {"istanbul", "élodie", "ßtraße", "ǆemal", "ΐ", "ijsbrand", "ŉ"};
    std::string locale;
    while (std::getline(std::cin, locale)) {
        std::string line = locale + " | " + ju::localeFromPosixValue(locale) + " | " + ju::decimalSeparator(locale);
        for (double v : wholes) line += " | " + ju::wholeNumberText(v, locale);
        for (float v : generals) line += " | " + ju::generalNumberText(v, locale);
        line += " | " + ju::floatText(0.04f, locale);
        for (const char* n : names) line += " | " + ju::flow::toUpperCase(n, locale);
        std::cout << line << "\n";
    }
    return 0;
}
