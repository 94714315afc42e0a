#pragma once
// The theme catalogue: every theme of the "themes/" bundles by name.

#include "runner/data/catalogue.h"
#include "runner/data/theme_data.h"

namespace ju::runner {

class ThemeDatabase {
public:
    using Entries = Catalogue<ThemeData, &ThemeData::themeName>;

    /// fills the catalogue from the asset "themeData" of each bundle
    static Sequence LoadDatabase(Engine& engine, std::vector<std::string> bundles) {
        return Entries::LoadDatabase(engine, std::move(bundles), "themeData");
    }
    /// the theme of that name, or nullptr
    static ThemeData* GetThemeData(std::string_view name) { return Entries::Get(name); }
    static bool loaded() { return Entries::loaded(); }
    static const Entries::Map* dictionary() { return Entries::dictionary(); }
};

}  // namespace ju::runner
