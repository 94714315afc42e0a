/*
 * Makes the data folder first, then opens preferences and analytics inside it, so a failure
 * returns before the engine is touched.
 */
#include "platform/app_setup.h"

#include "platform/data_folder.h"
#include "platform/engine.h"

namespace ju {

bool openDataFolder(Engine& engine, const std::filesystem::path& folder, std::string* error) {
    if (!ensureFolder(folder, error)) return false;
    engine.prefs().open(folder / "prefs.json", engine.log());
    engine.analytics().open(folder, engine.log());
    engine.app().setPersistentDataPath(folder);
    return true;
}

}  // namespace ju
