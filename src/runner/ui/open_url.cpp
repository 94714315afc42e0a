/*
 * Checks a button's address before handing it to the host, and logs an error instead when the
 * check fails.
 */
#include "runner/ui/open_url.h"

#include "platform/engine.h"
#include "platform/field.h"

namespace ju::runner {

namespace {

// Only the text is lowered, so the prefix must be given in lower case.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

void OpenURL::visitFields(FieldVisitor& v) { JU_FIELD(v, websiteAddress); }

bool OpenURL::isWebAddress(std::string_view address) {
    size_t rest = 0;
    if (startsWithNoCase(address, "https://"))
        rest = 8;
    else if (startsWithNoCase(address, "http://"))
        rest = 7;
    else
        return false;
    if (address.size() == rest) return false;
    // Without the cast, bytes above 0x7f could be negative where char is signed and be refused as
    // control characters.
    for (char c : address)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
    return true;
}

void OpenURL::OpenURLOnClick() {
    if (!isWebAddress(websiteAddress)) {
        engine().log().error(
            "OpenURL: refusing to open '" + websiteAddress + "': only http and https addresses are opened", &object());
        return;
    }
    engine().app().openUrl(websiteAddress);
}

}  // namespace ju::runner
