#pragma once
// Three types the contest carries in the build and nothing in the game uses: no scene attaches
// the components, nothing makes or reads the record. Kept apart so the controller's header
// reads as what the match really does.

#include <string>

#include "platform/component.h"

namespace ju::contest {

/// Loads "SomeLevel" when the user presses on its object's collider. Nothing attaches it.
class ExampleClass : public ju::ComponentOf<ExampleClass> {
public:
    static constexpr const char* k_className = "ExampleClass";
    /// the pointer went down on this object's collider
    void OnMouseDown();
};

/// The answer of an IP-address location lookup; nothing creates, fills or reads it.
struct Country {
    std::string businessName, businessWebsite, city, continent, country, countryCode, ipName, ipType, isp, lat, lon,
        org, query, region, status;
};

/// A component with no fields and no operations; nothing attaches it.
class LocalFinderScipt : public ju::ComponentOf<LocalFinderScipt> {
public:
    static constexpr const char* k_className = "LocalFinderScipt";
};

}  // namespace ju::contest
