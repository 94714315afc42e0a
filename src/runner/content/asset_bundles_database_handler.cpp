/*
 * Locates the shipped bundle folder, registers the runner's component types and fills the
 * character and theme catalogues from the bundles. CreatePlayerData starts that load once per
 * engine through Load, which hands LoadSequence to the shared sequence runner; the sequence waits
 * for the bundle list, sorts names by prefix and awaits one catalogue after the other. Check
 * applies the same sorting but only gathers problems. ShippedConsumables takes a separate path
 * that returns its result at once.
 */
#include "runner/content/asset_bundles_database_handler.h"

#include "platform/asset_bundles.h"
#include "platform/engine.h"
#include "platform/object.h"
#include "runner/content/content_types.h"
#include "runner/data/character_database.h"
#include "runner/data/player_data.h"
#include "runner/run/consumable_database.h"
#include "runner/run/engine_slot.h"
#include "runner/run/sequence_runner.h"
#include "runner/run/theme_database.h"

namespace ju::runner {

namespace {

struct CatalogueBundles {
    std::vector<std::string> characters;
    std::vector<std::string> themes;
};

/// the manifest's bundles of each catalogue, in order; other bundles are not the catalogues'
CatalogueBundles catalogueBundles(const AssetBundleManager& manager) {
    CatalogueBundles bundles;
    for (const auto& name : manager.allAssetBundles()) {
        // The match is case-sensitive and includes the slash: "themes/day" goes to the themes,
        // while "consumables" joins neither list.
        if (name.starts_with("characters/"))
            bundles.characters.push_back(name);
        else if (name.starts_with("themes/"))
            bundles.themes.push_back(name);
    }
    return bundles;
}

/// set once this engine's catalogue load has been started
struct CataloguesStarted {
    bool started = false;
};

}  // namespace

void AssetBundlesDatabaseHandler::CreatePlayerData(Engine& engine) {
    CreatePlayerData(engine, PlayerData::defaultFile(engine));
}

void AssetBundlesDatabaseHandler::CreatePlayerData(Engine& engine, const std::filesystem::path& file) {
    PlayerData::instance(engine);
    bool& started = engineSlot<CataloguesStarted>(engine).started;
    if (!started) {
        // Set before Load and not cleared when the load fails, so later calls in this engine go
        // straight on to the player data.
        started = true;
        Load(engine);
    }
    PlayerData::Create(engine, file);
}

void AssetBundlesDatabaseHandler::RegisterComponents(AssetBundleManager& manager) { RegisterRunnerContent(manager); }

std::filesystem::path AssetBundlesDatabaseHandler::BundleFolder(Engine& engine) {
    const std::filesystem::path& streaming = engine.app().streamingAssetsPath();
    // Returning an empty path keeps the callers' empty() test working; with the suffix added, the
    // result would be a non-empty path starting at "/AssetBundles/".
    if (streaming.empty()) return {};
    return streaming.string() + "/AssetBundles/" + AssetBundleManager::platformName() + "/";
}

std::vector<Consumable*> AssetBundlesDatabaseHandler::ShippedConsumables(Engine& engine) {
    if (BundleFolder(engine).empty()) {
        engine.log().error(std::string("Power-ups: ") + k_NoContent);
        return {};
    }
    auto& manager = engine.service<AssetBundleManager>();
    // This path does not depend on LoadSequence having run, so it registers the types and sets the
    // folder itself before asking for a bundle.
    RegisterComponents(manager);
    manager.setBaseDownloadingURL(BundleFolder(engine));
    std::string error;
    const auto* assets = manager.loadBundle("consumables", error);
    // Stays null both when the bundle does not load and when it lacks the asset, so the single
    // database test below covers both cases; the manager's error text is added only if there is
    // any.
    Object* root = nullptr;
    if (assets)
        if (auto it = assets->find("consumableDatabase"); it != assets->end()) root = it->second;
    auto* database = root ? root->getComponent<ConsumableDatabase>() : nullptr;
    if (!database) {
        engine.log().error("Power-ups: the bundle 'consumables' gives no power-up catalogue" +
                           (error.empty() ? std::string() : ": " + error));
        return {};
    }
    return database->consumbales;
}

void AssetBundlesDatabaseHandler::Load(Engine& engine) {
    SequenceRunner::StartStaticSequence(engine, LoadSequence(engine));
}

Sequence AssetBundlesDatabaseHandler::LoadSequence(Engine& engine) {
    if (BundleFolder(engine).empty()) {
        // The app found no content to give the game (it has said where it looked); the catalogues
        // fail when the bundle list would have come, rather than read bundles from a folder with
        // no name.
        co_await nextFrame();
        engine.log().error(std::string("Asset bundles: ") + k_NoContent);
        CharacterDatabase::Entries::fail(engine, k_NoContent);
        ThemeDatabase::Entries::fail(engine, k_NoContent);
        co_return;
    }
    auto& manager = engine.service<AssetBundleManager>();
    RegisterComponents(manager);
    manager.setBaseDownloadingURL(BundleFolder(engine));
    auto init = manager.initialize();
    // The lambda may hold a reference because init lives in the coroutine's frame, which outlasts
    // the wait.
    co_await until([&init] { return init->isDone; });
    if (!init->ok) {
        // The manager has logged why; without the bundle list neither catalogue can ever load.
        CharacterDatabase::Entries::fail(engine, init->error);
        ThemeDatabase::Entries::fail(engine, init->error);
        co_return;
    }

    CatalogueBundles bundles = catalogueBundles(manager);
    // No result is tested between the two awaits, so the themes get their turn even when the
    // character load ends early.
    co_await CharacterDatabase::LoadDatabase(engine, std::move(bundles.characters));
    co_await ThemeDatabase::LoadDatabase(engine, std::move(bundles.themes));
}

std::vector<std::string> AssetBundlesDatabaseHandler::Check(AssetBundleManager& manager) {
    if (!manager.manifestRead()) return {};  // the manifest's own error is the one to give
    const CatalogueBundles bundles = catalogueBundles(manager);
    // Character problems are listed before theme problems, the order in which the load meets the
    // two catalogues.
    std::vector<std::string> problems = CharacterDatabase::Check(manager, bundles.characters);
    for (auto& problem : ThemeDatabase::Check(manager, bundles.themes)) problems.push_back(std::move(problem));
    return problems;
}

}  // namespace ju::runner
