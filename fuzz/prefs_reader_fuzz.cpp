// Feeds arbitrary text to the preferences reader: it must either take the whole file or say
// what is wrong, and what it takes must survive being written out and read back bit for bit.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ju::Prefs prefs;
    std::string problem;
    if (!prefs.load(text, &problem)) {
        if (problem.empty()) std::abort();  // a damaged file is always explained
        return 0;
    }
    ju::Prefs reread;
    if (!reread.load(prefs.toJson(), &problem) || reread.size() != prefs.size()) std::abort();
    prefs.forEach([&](std::string_view key, const ju::PrefsValue& value) {
        bool same = false;
        reread.forEach([&](std::string_view other, const ju::PrefsValue& back) {
            if (other == key) same = back.sameAs(value);
        });
        if (!same) std::abort();
    });
    return 0;
}
