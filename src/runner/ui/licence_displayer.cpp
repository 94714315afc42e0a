/*
 * Shows the terms screen until a flag in the player data says they were accepted. onStart() calls
 * CreatePlayerData() before it reads that flag, and Accepted() saves the flag before it hides the
 * screen.
 */
#include "runner/ui/licence_displayer.h"

#include "platform/engine.h"
#include "platform/object.h"
#include "runner/content/asset_bundles_database_handler.h"
#include "runner/data/player_data.h"

namespace ju::runner {

void LicenceDisplayer::onStart() {
    AssetBundlesDatabaseHandler::CreatePlayerData(engine());
    if (PlayerData::instance(engine()).licenceAccepted) Close();
}

void LicenceDisplayer::Accepted() {
    PlayerData& data = PlayerData::instance(engine());
    data.licenceAccepted = true;
    data.Save();
    Close();
}

void LicenceDisplayer::Refuse() { engine().app().quit(); }

void LicenceDisplayer::Close() { object().setActive(false); }

}  // namespace ju::runner
