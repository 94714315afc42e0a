/*
 * Turns the bytes of a save file into a SaveRecord without touching the live player data. Fields
 * are read in the order PlayerData::Serialize writes them, and the file's version decides which
 * are present. Reads are not checked one by one: loops stop when the reader reports a failure, and
 * a final test turns that failure into an empty result with its offset and reason. Oddities that
 * can be lived with become warnings, if the caller passed a list for them.
 */
#include "runner/data/save_record.h"

#include "runner/data/binary_io.h"
#include "runner/data/missions.h"

namespace ju::runner {

namespace {

// The least room one entry takes in the file, handed to readCount with each list. A mission is
// four values of 4 bytes, a high score at least a 1-byte string and a 4-byte score. A change to an
// entry's layout must change its number here.
constexpr size_t k_BytesPerConsumable = 8;
constexpr size_t k_BytesPerMission = 16;
constexpr size_t k_MinBytesPerString = 1;
constexpr size_t k_MinBytesPerHighscore = 5;

// Stops at the first failure. The string from the failing read is still added, which does no harm
// because ParseSaveRecord then returns no record.
void readNames(BinaryReader& reader, std::vector<std::string>& names, const char* what) {
    const int32_t count = reader.readCount(what, k_MinBytesPerString);
    names.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count && !reader.failed(); ++i) names.push_back(reader.readString(what));
}

// Files before version 11 spelt the second character "Racoon".
void renameRacoon(std::string& name) {
    static constexpr std::string_view k_Old = "Racoon";
    static constexpr std::string_view k_New = "Raccoon";
    // The search resumes after the 7 letters just put in, so a match at 0 continues at 7. The new
    // spelling does not contain the old one, so a name already mended stays as it is.
    for (size_t at = name.find(k_Old); at != std::string::npos; at = name.find(k_Old, at + k_New.size()))
        name.replace(at, k_Old.size(), k_New);
}

}  // namespace

std::optional<SaveRecord> ParseSaveRecord(std::string_view bytes, SaveReadError& error,
                                          std::vector<std::string>* warnings) {
    BinaryReader reader(bytes);
    SaveRecord record;
    auto failed = [&]() {
        if (!reader.failed()) return false;
        error = SaveReadError{reader.failureOffset(), reader.failure()};
        return true;
    };

    // The version comes first because each later test depends on it. One above the current version
    // is not turned down here: the known fields are read and bytes after them are ignored.
    record.version = reader.readInt32("the version");
    if (failed()) return std::nullopt;
    // An old file is replaced whatever follows its version.
    if (record.version < k_OldestReadableVersion) return record;
    const int32_t v = record.version;

    record.coins = reader.readInt32("the coins");
    const int32_t consumableCount = reader.readCount("the power-ups", k_BytesPerConsumable);
    for (int32_t i = 0; i < consumableCount && !reader.failed(); ++i) {
        // Taken before the reads so that the warning points at the start of the entry.
        const size_t at = reader.offset();
        const auto type = static_cast<ConsumableType>(reader.readInt32("a power-up's type"));
        const int32_t count = reader.readInt32("a power-up's count");
        // Leaves before values from a failed read can enter the map.
        if (reader.failed()) break;
        // emplace keeps the earlier count when the type is there already, so the line below sets
        // the later one: type 1 with 3 and then with 5 ends at 5.
        if (!record.consumables.emplace(type, count).second) {
            record.consumables[type] = count;
            if (warnings)
                warnings->push_back("power-up type " + std::to_string(static_cast<int32_t>(type)) +
                                    " is listed twice (byte " + std::to_string(at) + "); the last count is kept");
        }
    }
    readNames(reader, record.characters, "the characters");
    if (v <= 10)
        for (auto& name : record.characters) renameRacoon(name);
    record.usedCharacter = reader.readInt32("the character in use");
    readNames(reader, record.characterAccessories, "the accessories");
    readNames(reader, record.themes, "the themes");
    record.usedTheme = reader.readInt32("the theme in use");
    // From here on each version test has its twin in apply. A field the file lacks keeps the
    // record's default, and apply does not copy it.
    if (v >= 2) record.premium = reader.readInt32("the premium currency");
    if (v >= 3) {
        const int32_t count = reader.readCount("the high scores", k_MinBytesPerHighscore);
        for (int32_t i = 0; i < count && !reader.failed(); ++i) {
            HighscoreEntry entry;
            entry.name = reader.readString("a high score's name");
            entry.score = reader.readInt32("a high score");
            record.highscores.push_back(std::move(entry));
        }
    }
    if (v >= 4) {
        const int32_t count = reader.readCount("the missions", k_BytesPerMission);
        for (int32_t i = 0; i < count && !reader.failed(); ++i) {
            const size_t at = reader.offset();
            const int32_t type = reader.readInt32("a mission's type");
            if (type < 0 || type >= static_cast<int32_t>(MissionType::MAX)) {
                // Keep the rest of the player's data: read the unknown mission's values and drop them.
                reader.readSingle("a mission's progress");
                reader.readSingle("a mission's target");
                reader.readInt32("a mission's reward");
                if (warnings && !reader.failed())
                    warnings->push_back("mission " + std::to_string(i) + " has the unknown type " +
                                        std::to_string(type) + " (byte " + std::to_string(at) + "); it is dropped");
                continue;
            }
            // The last value is the mission's position in the file, which differs from its place
            // in the list once one was dropped: with the second of three unknown, the two kept
            // carry 0 and 2.
            StoredMission mission{type, 0.0f, 0.0f, 0, i};
            mission.progress = reader.readSingle("a mission's progress");
            mission.max = reader.readSingle("a mission's target");
            mission.reward = reader.readInt32("a mission's reward");
            record.missions.push_back(mission);
        }
    }
    if (v >= 7) record.previousName = reader.readString("the last name entered");
    if (v >= 8) record.licenceAccepted = reader.readBoolean("the licence flag");
    if (v >= 9) {
        record.masterVolume = reader.readSingle("the master volume");
        record.musicVolume = reader.readSingle("the music volume");
        record.masterSFXVolume = reader.readSingle("the effects volume");
    }
    if (v >= 10) {
        record.ftueLevel = reader.readInt32("the tutorial level");
        record.rank = reader.readInt32("the rank");
    }
    // A failure in any field discards the whole record, lists already filled included.
    if (failed()) return std::nullopt;
    return record;
}

}  // namespace ju::runner
