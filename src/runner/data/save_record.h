#pragma once
// The save file's record as the file holds it, read apart from the player data so that a damaged
// file leaves nothing half-read (and so the reader can be tried on any bytes on its own).

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runner/data/consumable_type.h"

namespace ju::runner {

struct HighscoreEntry {
    std::string name;
    int32_t score = 0;
    /// entries order by score, higher first
    int CompareTo(const HighscoreEntry& other) const {
        return other.score < score ? -1 : (other.score > score ? 1 : 0);
    }
};

/// A mission as stored: its kind and its three values.
struct StoredMission {
    int32_t type = 0;
    float progress = 0.0f;
    float max = 0.0f;
    int32_t reward = 0;
    int32_t index = 0;  ///< its place in the file's list, counting from 0
};

struct SaveRecord {
    int32_t version = 0;
    int32_t coins = 0;
    std::map<ConsumableType, int32_t> consumables;
    std::vector<std::string> characters;
    int32_t usedCharacter = 0;
    std::vector<std::string> characterAccessories;
    std::vector<std::string> themes;
    int32_t usedTheme = 0;
    int32_t premium = 0;
    std::vector<HighscoreEntry> highscores;
    /// only the kinds the game knows; others are dropped while reading
    std::vector<StoredMission> missions;
    std::string previousName;
    bool licenceAccepted = false;
    float masterVolume = 0.0f;
    float musicVolume = 0.0f;
    float masterSFXVolume = 0.0f;
    int32_t ftueLevel = 0;
    int32_t rank = 0;
};

struct SaveReadError {
    /// byte offset of the value that could not be read
    size_t offset = 0;
    std::string what;
};

/// Files older than this are replaced by a new save; their record holds the version only.
inline constexpr int32_t k_OldestReadableVersion = 6;
/// No mission pays more than 4; a stored reward above this can only be damage.
inline constexpr int32_t k_MaxMissionReward = 1000;

/// Reads a whole record: the fields of the file's version, with "Racoon" in character names
/// read as "Raccoon" before version 11. Missions of unknown kinds are dropped, each adding a
/// warning. Nothing when the bytes cannot be read, with `error` saying where and why.
std::optional<SaveRecord> ParseSaveRecord(std::string_view bytes, SaveReadError& error,
                                          std::vector<std::string>* warnings);

/// Mends the values of a read record that the game cannot play on, each adding one line to
/// `fixes` that names the field: an index past its list becomes 0, an empty character or theme
/// list gets "Alley Tom" or "Day", a negative rank or tutorial level becomes 0, a volume that is
/// not a finite number becomes "not set", and a mission whose target is 0 or less, whose progress
/// or target is not finite, or whose reward is negative or above k_MaxMissionReward is dropped.
/// Only the fields of the record's version are looked at; names stay as they are.
void CheckSaveRecord(SaveRecord& record, std::vector<std::string>& fixes);

}  // namespace ju::runner
