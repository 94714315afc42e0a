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
    /// the engine's theme of that name, or nullptr
    static ThemeData* GetThemeData(const Engine& engine, std::string_view name) { return Entries::Get(engine, name); }
    static bool loaded(const Engine& engine) { return Entries::loaded(engine); }
    /// why the catalogue could not load ("" unless it failed)
    static std::string failure(const Engine& engine) { return Entries::failure(engine); }
    static const Entries::Map* dictionary(const Engine& engine) { return Entries::dictionary(engine); }
};

}  // namespace ju::runner
