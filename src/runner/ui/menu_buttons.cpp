/*
 * Switches scenes from buttons; only the start button touches the player data first.
 */
#include "runner/ui/menu_buttons.h"

#include "platform/engine.h"
#include "runner/content/asset_bundles_database_handler.h"
#include "runner/data/player_data.h"
#include "runner/data/scene_names.h"

namespace ju::runner {

void StartButton::StartGame() {
    AssetBundlesDatabaseHandler::CreatePlayerData(engine());
    PlayerData& data = PlayerData::instance(engine());
    // A level above 0 is left as it is, so later starts save nothing here. The save comes before
    // the scene change.
    if (data.ftueLevel == 0) {
        data.ftueLevel = 1;
        data.Save();
    }
    engine().loadScene(k_mainSceneName);
}

void MainMenu::LoadScene(std::string_view name) { engine().loadScene(name); }

void LevelLoader::LoadLevel(std::string_view name) { engine().loadScene(name); }

}  // namespace ju::runner
