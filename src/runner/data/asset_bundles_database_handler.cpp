#include "runner/data/asset_bundles_database_handler.h"

#include <nlohmann/json.hpp>

#include "platform/asset_bundles.h"
#include "platform/engine.h"
#include "runner/data/character_database.h"
#include "runner/data/theme_database.h"
#include "runner/sequence_runner.h"

namespace ju::runner {

namespace {

bool readNameList(const nlohmann::json& fields, const char* name, std::vector<std::string>& out, std::string& error) {
    auto it = fields.find(name);
    if (it == fields.end()) return true;
    if (!it->is_array()) {
        error = std::string("field '") + name + "' should be a list of names";
        return false;
    }
    out.clear();
    for (const auto& entry : *it) {
        if (!entry.is_string()) {
            error = std::string("field '") + name + "' should be a list of names";
            return false;
        }
        out.push_back(entry.get<std::string>());
    }
    return true;
}

Component* buildCharacter(Object& object, const nlohmann::json& fields, std::string& error) {
    auto& character = object.addComponent<Character>();
    if (!AssetBundleManager::readFieldsFromJson(character, fields, error)) return nullptr;
    // The accessories are the character's children that carry one, in order.
    for (Transform* child : object.transform().children())
        if (auto* accessory = child->object().getComponent<CharacterAccessories>()) character.accessories.push_back(accessory);
    return &character;
}

Component* buildTheme(Object& object, const nlohmann::json& fields, std::string& error) {
    auto& theme = object.addComponent<ThemeData>();
    if (!AssetBundleManager::readFieldsFromJson(theme, fields, error)) return nullptr;
    if (!readNameList(fields, "cloudTemplates", theme.cloudTemplates, error)) return nullptr;
    auto zones = fields.find("zones");
    if (zones == fields.end()) return &theme;
    if (!zones->is_array()) {
        error = "field 'zones' should be a list";
        return nullptr;
    }
    for (const auto& entry : *zones) {
        ThemeZone zone;
        auto length = entry.is_object() ? entry.find("length") : entry.end();
        if (!entry.is_object() || length == entry.end() || !length->is_number_integer()) {
            error = "every zone should have a whole-number 'length'";
            return nullptr;
        }
        zone.length = length->get<int32_t>();
        if (!readNameList(entry, "segmentTemplates", zone.segmentTemplates, error)) return nullptr;
        theme.zones.push_back(std::move(zone));
    }
    return &theme;
}

}  // namespace

void AssetBundlesDatabaseHandler::RegisterComponents(AssetBundleManager& manager) {
    manager.registerComponent<CharacterAccessories>();
    manager.registerComponent(Character::k_className, buildCharacter);
    manager.registerComponent(ThemeData::k_className, buildTheme);
}

void AssetBundlesDatabaseHandler::Load(Engine& engine) { SequenceRunner::StartStaticSequence(engine, LoadSequence(engine)); }

Sequence AssetBundlesDatabaseHandler::LoadSequence(Engine& engine) {
    auto& manager = engine.service<AssetBundleManager>();
    RegisterComponents(manager);
    manager.setBaseDownloadingURL(engine.app().streamingAssetsPath().string() + "/AssetBundles/" +
                                  AssetBundleManager::platformName() + "/");
    auto init = manager.initialize();
    co_await until([&init] { return init->isDone; });
    if (!init->ok) co_return;  // the manager has logged why

    std::vector<std::string> characters;
    std::vector<std::string> themes;
    for (const auto& name : manager.allAssetBundles()) {
        if (name.starts_with("characters/"))
            characters.push_back(name);
        else if (name.starts_with("themes/"))
            themes.push_back(name);
    }
    co_await CharacterDatabase::LoadDatabase(engine, std::move(characters));
    co_await ThemeDatabase::LoadDatabase(engine, std::move(themes));
}

}  // namespace ju::runner
