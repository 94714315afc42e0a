#pragma once
// Loads the character and theme catalogues from the asset bundles shipped with the game.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/sequence.h"

namespace ju {
class Engine;
class AssetBundleManager;
}  // namespace ju

namespace ju::runner {

class Consumable;

class AssetBundlesDatabaseHandler {
public:
    /// why the catalogues fail when the app gave no content folder
    static constexpr const char* k_NoContent = "the game's content was not found";
    /// the shipped bundles' folder: streaming assets + "/AssetBundles/" + platform + "/"; empty
    /// when the app has no streaming assets
    static std::filesystem::path BundleFolder(Engine& engine);
    /// The power-up templates of the shipped "consumables" bundle, built now (a scene's power-up
    /// catalogue lists them). Empty, with an error naming the bundle, when it cannot be built.
    static std::vector<Consumable*> ShippedConsumables(Engine& engine);
    /// Starts the catalogue load on the runner mode's shared sequence runner: the bundle folder is
    /// the streaming assets + "/AssetBundles/" + platform + "/"; bundles named "characters/..."
    /// fill the character catalogue, then "themes/..." the theme catalogue.
    static void Load(Engine& engine);
    /// the load itself, as one sequence
    static Sequence LoadSequence(Engine& engine);
    /// After the manager's checkAll (nothing when it could not read the manifest): the errors
    /// at which the catalogue load would stop (no bundle of characters or themes, a bundle
    /// without its asset, two entries of one name, no entry for what a new player owns), in the
    /// words the game logs them.
    static std::vector<std::string> Check(AssetBundleManager& manager);
    /// teaches the manager the component types the runner's bundles hold
    static void RegisterComponents(AssetBundleManager& manager);
    /// What every runner screen calls when it opens: the catalogue load started, the first time
    /// in this engine, and then PlayerData::Create of "save.bin" in the data folder (or `file`).
    static void CreatePlayerData(Engine& engine);
    static void CreatePlayerData(Engine& engine, const std::filesystem::path& file);
};

}  // namespace ju::runner
