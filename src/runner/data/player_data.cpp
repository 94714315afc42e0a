#include "runner/data/player_data.h"

#include <algorithm>
#include <system_error>

#include "platform/engine.h"
#include "platform/fileio.h"
#include "runner/data/asset_bundles_database_handler.h"
#include "runner/data/binary_io.h"

namespace ju::runner {

std::unique_ptr<PlayerData> PlayerData::m_Instance;

namespace {

// Drops the player data with the engine it was made for, so nothing outlives the data folder,
// log and generator it uses.
class PlayerDataLink final : public Service {
public:
    explicit PlayerDataLink(Engine& engine) : m_engine(engine) {}
    ~PlayerDataLink() override {
        if (PlayerData::exists() && &PlayerData::instance().engine() == &m_engine) PlayerData::Destroy();
    }

private:
    Engine& m_engine;
};

void writeNames(BinaryWriter& writer, const std::vector<std::string>& names) {
    writer.writeInt32(static_cast<int32_t>(names.size()));
    for (const auto& name : names) writer.writeString(name);
}

}  // namespace

void PlayerData::Create(Engine& engine) {
    Create(engine, engine.app().persistentDataPath().string() + "/save.bin");
}

PlayerData& PlayerData::Bind(Engine& engine, const std::filesystem::path& file, bool loadCatalogues) {
    engine.service<PlayerDataLink>();
    if (!m_Instance) {
        m_Instance = std::make_unique<PlayerData>();
        m_Instance->m_Engine = &engine;
        if (loadCatalogues) AssetBundlesDatabaseHandler::Load(engine);
    }
    m_Instance->m_Engine = &engine;
    m_Instance->saveFile = file.string();
    return *m_Instance;
}

void PlayerData::Create(Engine& engine, const std::filesystem::path& file, bool loadCatalogues) {
    Bind(engine, file, loadCatalogues);
    std::error_code ec;
    if (std::filesystem::exists(file, ec))
        m_Instance->Read();
    else
        m_Instance->NewSave();
    m_Instance->CheckMissionsCount();
}

void PlayerData::Destroy() { m_Instance.reset(); }

// ---------------------------------------------------------------- the file

std::string PlayerData::Serialize() const {
    BinaryWriter writer;
    writer.writeInt32(s_Version);
    writer.writeInt32(coins);
    writer.writeInt32(static_cast<int32_t>(consumables.size()));
    for (const auto& [type, count] : consumables) {
        writer.writeInt32(static_cast<int32_t>(type));
        writer.writeInt32(count);
    }
    writeNames(writer, characters);
    writer.writeInt32(usedCharacter);
    writeNames(writer, characterAccessories);
    writeNames(writer, themes);
    writer.writeInt32(usedTheme);
    writer.writeInt32(premium);
    writer.writeInt32(static_cast<int32_t>(highscores.size()));
    for (const auto& entry : highscores) {
        writer.writeString(entry.name);
        writer.writeInt32(entry.score);
    }
    writer.writeInt32(static_cast<int32_t>(missions.size()));
    for (const auto& mission : missions) {
        writer.writeInt32(static_cast<int32_t>(mission->GetMissionType()));
        mission->Serialize(writer);
    }
    writer.writeString(previousName);
    writer.writeBoolean(licenceAccepted);
    writer.writeSingle(masterVolume);
    writer.writeSingle(musicVolume);
    writer.writeSingle(masterSFXVolume);
    writer.writeInt32(ftueLevel);
    writer.writeInt32(rank);
    return writer.bytes();
}

void PlayerData::apply(Record& record) {
    const int32_t v = record.version;
    coins = record.coins;
    consumables = std::move(record.consumables);
    characters = std::move(record.characters);
    usedCharacter = record.usedCharacter;
    characterAccessories = std::move(record.characterAccessories);
    themes = std::move(record.themes);
    usedTheme = record.usedTheme;
    // Fields of later versions than the file's keep the values the instance already had.
    if (v >= 2) premium = record.premium;
    if (v >= 3) highscores = std::move(record.highscores);
    if (v >= 4) {
        missions.clear();
        for (const StoredMission& stored : record.missions) {
            auto mission = MissionBase::GetNewMissionFromType(static_cast<MissionType>(stored.type));
            mission->progress = stored.progress;
            mission->max = stored.max;
            mission->reward = stored.reward;
            missions.push_back(std::move(mission));
        }
    }
    if (v >= 7) previousName = std::move(record.previousName);
    if (v >= 8) licenceAccepted = record.licenceAccepted;
    if (v >= 9) {
        masterVolume = record.masterVolume;
        musicVolume = record.musicVolume;
        masterSFXVolume = record.masterSFXVolume;
    }
    if (v >= 10) {
        ftueLevel = record.ftueLevel;
        rank = record.rank;
    }
}

bool PlayerData::Save() {
    std::string error;
    if (writeFileAtomically(saveFile, Serialize(), &error)) return true;
    engine().log().error("The runner's progress was not saved: " + error);
    return false;
}

void PlayerData::Read() {
    Log& log = engine().log();
    const auto bytes = readWholeFile(saveFile);
    if (!bytes) {
        // Not ours to overwrite: it may be fine and only unreadable for now.
        log.error("Cannot read the save file '" + saveFile + "'; playing on a new save, which replaces it at the next save");
        startNew();
        return;
    }
    ReadError error;
    std::vector<std::string> warnings;
    auto record = Parse(*bytes, error, &warnings);
    if (!record) {
        const std::filesystem::path aside = moveAside(saveFile, ".damaged");
        std::string message = "The save file '" + saveFile + "' is damaged at byte " + std::to_string(error.offset) +
                              ": " + error.what;
        if (aside.empty()) {
            log.error(message + "; it could not be moved aside, so it stays until the next save replaces it");
            startNew();
            return;
        }
        log.error(message + "; it was moved to '" + aside.string() + "' and a new save begins");
        NewSave();
        return;
    }
    for (const auto& warning : warnings) log.warning("Save file '" + saveFile + "': " + warning);
    if (record->version < k_OldestReadableVersion) {
        // Too old to read: replaced by a new save. Reading that file back gives what NewSave set.
        NewSave();
        return;
    }
    apply(*record);
}

void PlayerData::startNew() {
    characters.clear();
    themes.clear();
    missions.clear();
    characterAccessories.clear();
    consumables.clear();
    usedTheme = 0;
    usedCharacter = 0;
    usedAccessory = -1;
    coins = 0;
    premium = 0;
    characters.emplace_back("Alley Tom");
    themes.emplace_back("Day");
    ftueLevel = 0;
    rank = 0;
    CheckMissionsCount();
}

void PlayerData::NewSave() {
    startNew();
    Save();
}

// ---------------------------------------------------------------- purchases

void PlayerData::Add(ConsumableType type) {
    consumables[type] += 1;
    Save();
}

void PlayerData::Consume(ConsumableType type) {
    auto it = consumables.find(type);
    if (it == consumables.end()) return;
    if (--it->second == 0) consumables.erase(it);
    Save();
}

// ---------------------------------------------------------------- missions

void PlayerData::CheckMissionsCount() {
    while (missions.size() < 2) AddMission();
}

void PlayerData::AddMission() {
    const int type = engine().random().rangeInt(0, static_cast<int>(MissionType::MAX));
    auto mission = MissionBase::GetNewMissionFromType(static_cast<MissionType>(type));
    mission->Created(engine().random());
    missions.push_back(std::move(mission));
}

void PlayerData::StartRunMissions(TrackManager& manager) {
    for (const auto& mission : missions) mission->RunStart(manager);
}

void PlayerData::UpdateMissions(TrackManager& manager) {
    for (const auto& mission : missions) mission->Update(manager);
}

bool PlayerData::AnyMissionComplete() const {
    return std::any_of(missions.begin(), missions.end(), [](const auto& m) { return m->isComplete(); });
}

void PlayerData::ClaimMission(MissionBase& mission) {
    premium += mission.reward;
    std::erase_if(missions, [&](const auto& m) { return m.get() == &mission; });
    CheckMissionsCount();
    Save();
}

// ---------------------------------------------------------------- high scores

int PlayerData::GetScorePlace(int32_t score) const {
    const HighscoreEntry probe{"", score};
    int lo = 0;
    int hi = static_cast<int>(highscores.size()) - 1;
    while (lo <= hi) {
        const int i = lo + ((hi - lo) >> 1);
        const int order = highscores[static_cast<size_t>(i)].CompareTo(probe);
        if (order == 0) return i;
        if (order < 0)
            lo = i + 1;
        else
            hi = i - 1;
    }
    return lo;
}

void PlayerData::InsertScore(int32_t score, std::string name) {
    const int place = GetScorePlace(score);
    highscores.insert(highscores.begin() + place, HighscoreEntry{std::move(name), score});
    while (highscores.size() > k_MaxHighscores) highscores.pop_back();
}

}  // namespace ju::runner
