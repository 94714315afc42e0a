/*
 * Fills the character catalogue and then the theme catalogue from the bundles under the streaming
 * assets folder. Load hands LoadSequence to the shared sequence runner; the sequence registers the
 * component types, sets the folder, waits for the bundle list and sorts its names by prefix.
 */
#include "runner/data/asset_bundles_database_handler.h"

#include "platform/asset_bundles.h"
#include "platform/engine.h"
#include "runner/data/character_database.h"
#include "runner/data/theme_database.h"
#include "runner/content_types.h"
#include "runner/sequence_runner.h"

namespace ju::runner {


void AssetBundlesDatabaseHandler::RegisterComponents(AssetBundleManager& manager) { RegisterRunnerContent(manager); }

void AssetBundlesDatabaseHandler::Load(Engine& engine) { SequenceRunner::StartStaticSequence(engine, LoadSequence(engine)); }

Sequence AssetBundlesDatabaseHandler::LoadSequence(Engine& engine) {
    auto& manager = engine.service<AssetBundleManager>();
    RegisterComponents(manager);
    manager.setBaseDownloadingURL(engine.app().streamingAssetsPath().string() + "/AssetBundles/" +
                                  AssetBundleManager::platformName() + "/");
    auto init = manager.initialize();
    // The captured reference stays valid across the wait because init is kept in the coroutine's
    // frame.
    co_await until([&init] { return init->isDone; });
    if (!init->ok) {
        // The manager has logged why; without the bundle list neither catalogue can ever load.
        CharacterDatabase::Entries::fail(engine, init->error);
        ThemeDatabase::Entries::fail(engine, init->error);
        co_return;
    }

    std::vector<std::string> characters;
    std::vector<std::string> themes;
    // Each list keeps the manager's order, and names with neither prefix are skipped.
    for (const auto& name : manager.allAssetBundles()) {
        if (name.starts_with("characters/"))
            characters.push_back(name);
        else if (name.starts_with("themes/"))
            themes.push_back(name);
    }
    co_await CharacterDatabase::LoadDatabase(engine, std::move(characters));
    // Starts only after the character load has ended.
    co_await ThemeDatabase::LoadDatabase(engine, std::move(themes));
}

}  // namespace ju::runner
