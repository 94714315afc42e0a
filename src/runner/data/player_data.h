#pragma once
// Everything the runner keeps from one launch to the next: currencies, owned power-ups,
// characters, accessories and themes, the local high scores, the current missions and a few
// settings. One instance per engine (an engine service), stored in "save.bin" in the data folder.

#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/fileio.h"
#include "runner/data/consumable_type.h"
#include "runner/data/missions.h"
#include "runner/data/save_record.h"

namespace ju::runner {

class PlayerData final : public Service {
public:
    /// made by the engine on first use (Create, Bind or instance)
    explicit PlayerData(Engine& engine) : m_Engine(&engine) {}
    ~PlayerData() override;

    /// the version written into the file
    static constexpr int32_t s_Version = 11;
    /// the "not set" volume: the lowest finite float
    static constexpr float k_VolumeNotSet = std::numeric_limits<float>::lowest();
    static constexpr size_t k_MaxHighscores = 10;
    /// the longest name a player can type on the game-over screen (characters); the file keeps
    /// no longer one, so no run can grow the save
    static constexpr size_t k_MaxNameCharacters = 16;
    /// what every new player owns: the content must have both
    static constexpr const char* k_FirstCharacter = "Alley Tom";
    static constexpr const char* k_FirstTheme = "Day";

    /// full path of the save file
    std::string saveFile;
    int32_t coins = 0;
    int32_t premium = 0;
    std::map<ConsumableType, int32_t> consumables;
    std::vector<std::string> characters;
    /// index into characters
    int32_t usedCharacter = 0;
    /// accessory in use on the character, -1 for none; not stored
    int32_t usedAccessory = -1;
    std::vector<std::string> characterAccessories;
    std::vector<std::string> themes;
    /// index into themes
    int32_t usedTheme = 0;
    /// best first, at most 10
    std::vector<HighscoreEntry> highscores;
    std::vector<std::unique_ptr<MissionBase>> missions;
    /// last name entered on the game-over screen
    std::string previousName = "Alley Tom";
    bool licenceAccepted = false;
    float masterVolume = k_VolumeNotSet;
    float musicVolume = k_VolumeNotSet;
    float masterSFXVolume = k_VolumeNotSet;
    /// first-use tutorial progress
    int32_t ftueLevel = 0;
    int32_t rank = 0;

    /// Makes sure the engine's instance exists and loads "save.bin" in the engine's data folder: reads it when it
    /// exists, else a new save. The file is read once: later calls for the same file keep the data as it is now,
    /// unsaved choices included, so every screen may call it when it opens.
    static void Create(Engine& engine);
    /// "save.bin" in the engine's data folder
    static std::filesystem::path defaultFile(Engine& engine);
    /// the same with another save file (the save tool and tests), read when it is not the file
    /// already loaded. The screens go through AssetBundlesDatabaseHandler::CreatePlayerData,
    /// which starts the catalogue load first.
    static void Create(Engine& engine, const std::filesystem::path& file);
    /// Makes sure the instance exists and points it at `file` without reading anything (Create
    /// goes on to read; the save tool's "new" saves over it at once).
    static PlayerData& Bind(Engine& engine, const std::filesystem::path& file);
    /// the engine's instance; Create first (an instance made here has read nothing)
    static PlayerData& instance(Engine& engine) { return engine.service<PlayerData>(); }
    static bool exists(const Engine& engine) { return engine.findService<PlayerData>() != nullptr; }
    /// the engine the instance belongs to
    Engine& engine() const { return *m_Engine; }

    /// Writes the record to saveFile: a new file beside it, flushed and renamed over it. Typed
    /// names (previousName, the high scores') go to the file cut to k_MaxNameCharacters; a record
    /// over the 4 MiB the reader takes is not written. A save that fails logs an error naming the
    /// file and leaves the old file as it was. While saves are refused (savesRefused, also when
    /// another game owns the data folder) nothing is written: the first refusal logs an error
    /// naming the file and the reason, later ones only return false. Each failure or refusal is
    /// noted with the app (Application::noteWriteFailure). The file is written by the engine's
    /// file writer: at once, or off the game thread once it has one; then true means handed over,
    /// and a failure is logged when the writer reports it.
    bool Save();
    /// Reads saveFile into the instance.
    /// - A file that is damaged is moved aside to "save.bin.damaged" with an error naming the
    ///   file and the byte, and a new save starts.
    /// - A file that exists but cannot be read (a folder, no permission) is left alone: the game
    ///   plays on new data in memory and refuses every save to that file.
    /// - A file of a version this game does not write (5 or below, or above 11) is first copied
    ///   to "save.bin.v<version>" (then ".1", ".2", ...), unless an equal copy is there already;
    ///   then one of 5 or below is replaced by a new save and one above 11 is read as 11. When
    ///   the copy cannot be made, saves are refused.
    /// - Values the game cannot play on are mended (CheckSaveRecord), each with a warning naming
    ///   the file and the field.
    void Read();
    /// why saves to saveFile are refused in this session, empty when they are not
    const std::string& savesRefused() const { return m_SaveRefusal; }
    /// resets to a new player (high scores, name, licence and volumes stay) and saves
    void NewSave();

    /// one more power-up of that type, then save
    void Add(ConsumableType type);
    /// one fewer (the entry goes at 0), then save; nothing at all when none is owned
    void Consume(ConsumableType type);
    void AddCharacter(std::string name) { characters.push_back(std::move(name)); }
    void AddTheme(std::string name) { themes.push_back(std::move(name)); }
    void AddAccessory(std::string name) { characterAccessories.push_back(std::move(name)); }

    /// tops the missions up to 2
    void CheckMissionsCount();
    /// appends one mission of a random kind
    void AddMission();
    bool AnyMissionComplete() const;
    /// Pays the mission's reward (premium stops at the largest int), replaces it and saves. A
    /// mission that is not held (claimed already) pays nothing and logs a warning. The last
    /// claimed missions stay alive a while, so a second tap on a claim button that still holds
    /// one is turned down rather than reaching a destroyed mission.
    void ClaimMission(MissionBase& mission);

    /// the place a score would take in the table (binary search on the score)
    int GetScorePlace(int32_t score) const;
    /// inserts an entry at its place and trims the table to 10; no save
    void InsertScore(int32_t score, std::string name);

    /// The record as the file stores it.
    std::string Serialize() const;
    /// writes the record as the file stores it
    void Serialize(BinaryWriter& writer) const;

    /// the file's record, read apart from the instance (save_record.h)
    using Record = SaveRecord;
    using ReadError = SaveReadError;
    static std::optional<Record> Parse(std::string_view bytes, ReadError& error, std::vector<std::string>* warnings) {
        return ParseSaveRecord(bytes, error, warnings);
    }

private:
    void apply(Record& record);
    void startNew();
    void refuseSaves(std::string reason);
    /// logs a save that did not reach the disk and notes it with the app
    void saveFailed(const std::string& error);
    /// copies the file's bytes aside for a version this game does not write; false when it could not
    bool keepForeignVersion(const std::string& bytes, int32_t version);

    Engine* m_Engine;
    /// the file Create last read (or started anew); empty before
    std::string m_LoadedFile;
    std::string m_SaveRefusal;
    bool m_RefusalLogged = false;
    // Kept between saves, so saving during a run allocates nothing once they have their room.
    std::string m_SaveBytes;
    int m_SaveSlot = -1;  ///< saveFile's slot in the engine's file writer, -1 before the first save
    std::string m_SaveSlotFile;
    /// the last missions claimed, oldest first (at most k_KeptClaims)
    std::vector<std::unique_ptr<MissionBase>> m_Claimed;
    static constexpr size_t k_KeptClaims = 8;
};

}  // namespace ju::runner
