#pragma once
// A button's link to a web page, opened by the host's browser.

#include <string>
#include <string_view>

#include "platform/component.h"

namespace ju::runner {

class OpenURL : public ComponentOf<OpenURL> {
public:
    static constexpr const char* k_className = "OpenURL";
    /// the page to open (editor-assigned)
    std::string websiteAddress;

    void visitFields(FieldVisitor& v) override;
    /// Hands websiteAddress to the host. Only http and https addresses are opened; anything else
    /// (a file, a script, an app's own scheme) is refused with an error naming it.
    void OpenURLOnClick();

    /// true for "http://..." and "https://..." with something after the scheme, and no blanks or
    /// control characters
    static bool isWebAddress(std::string_view address);
};

}  // namespace ju::runner
