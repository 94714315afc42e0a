#pragma once
// The theme catalogue: every theme of the "themes/" bundles by name.

#include "runner/data/catalogue.h"
#include "runner/data/player_data.h"
#include "runner/run/theme_data.h"

namespace ju::runner {

class ThemeDatabase {
public:
    /// the asset each bundle gives
    static constexpr const char* k_AssetName = "themeData";
    using Entries = Catalogue<ThemeData, &ThemeData::themeName>;

    /// fills the catalogue from the asset "themeData" of each bundle
    static Sequence LoadDatabase(Engine& engine, std::vector<std::string> bundles) {
        return Entries::LoadDatabase(engine, std::move(bundles), k_AssetName, PlayerData::k_FirstTheme);
    }
    /// the engine's theme of that name, or nullptr
    static ThemeData* GetThemeData(const Engine& engine, std::string_view name) { return Entries::Get(engine, name); }
    /// what LoadDatabase would stop at, from the bundles built now (for `jumpup content check`)
    static std::vector<std::string> Check(AssetBundleManager& manager, const std::vector<std::string>& bundles) {
        return Entries::Check(manager, bundles, k_AssetName, PlayerData::k_FirstTheme);
    }
    static bool loaded(const Engine& engine) { return Entries::loaded(engine); }
    /// why the catalogue could not load ("" unless it failed)
    static std::string failure(const Engine& engine) { return Entries::failure(engine); }
    static const Entries::Map* dictionary(const Engine& engine) { return Entries::dictionary(engine); }
};

}  // namespace ju::runner
