/*
 * Loads the data behind the shop's lists, keeps one list open at a time and gives the screen back
 * on closing. The tab switches share m_OpenList, which tells them what to close. The purse is read
 * again every frame, so a purchase needs no extra call to show.
 */
#include "runner/screens/shop_ui.h"

#include <string>

#include "platform/engine.h"
#include "platform/field.h"
#include "platform/ui.h"
#include "runner/content/asset_bundles_database_handler.h"
#include "runner/data/player_data.h"
#include "runner/run/consumable_database.h"
#include "runner/states/game_manager.h"
#include "runner/states/loadout_state.h"
#include "runner/ui/shop_list.h"

namespace ju::runner {

void ShopUI::visitFields(FieldVisitor& v) {
    JU_FIELD(v, consumableDatabase);
    JU_FIELD(v, itemList);
    JU_FIELD(v, characterList);
    JU_FIELD(v, accessoriesList);
    JU_FIELD(v, themeList);
    JU_FIELD(v, coinCounter);
    JU_FIELD(v, premiumCounter);
}

void ShopUI::onStart() {
    Engine& e = engine();
    // Player data and catalogues come first, so they are in place when the first list opens.
    AssetBundlesDatabaseHandler::CreatePlayerData(e);
    consumableDatabase->Load();
    AssetBundlesDatabaseHandler::Load(e);
    m_OpenList = itemList;
    m_OpenList->Open();
}

void ShopUI::onFrame() {
    const PlayerData& data = PlayerData::instance(engine());
    coinCounter->setText(std::to_string(data.coins));
    premiumCounter->setText(std::to_string(data.premium));
}

void ShopUI::open(ShopList* list) {
    // Choosing the tab that is already open closes it and opens it again.
    if (m_OpenList) m_OpenList->Close();
    list->Open();
    m_OpenList = list;
}

void ShopUI::LoadScene(std::string_view name) { engine().loadScene(name); }

void ShopUI::CloseScene() {
    Engine& e = engine();
    e.unloadScene(k_ShopSceneName);
    GameManager* manager = GameManager::instance(e);
    if (!manager) return;
    // The shop can also be opened from the game-over screen; the cast then gives nullptr and
    // nothing is refreshed.
    if (auto* loadout = dynamic_cast<LoadoutState*>(manager->topState())) loadout->Refresh();
}

}  // namespace ju::runner
