/*
 * Mends a parsed save record in place, with one line of text per repair. CheckSaveRecord is the
 * entry point and runs small helpers over the record, each of which leaves a good value alone and
 * otherwise reports it and replaces it. Lists are mended before the indices into them, and
 * missions are judged one at a time by missionFault, whose text doubles as the verdict.
 */
#include <cmath>
#include <cstdio>
#include <limits>

#include "runner/data/save_record.h"

namespace ju::runner {

namespace {

std::string field(const char* name) { return std::string("field '") + name + "'"; }

// Spells out NaN and the infinities itself, so the text for them does not depend on how the C
// library prints them.
std::string number(float v) {
    if (std::isnan(v)) return "not a number";
    if (std::isinf(v)) return v > 0 ? "infinite" : "minus infinite";
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

void checkList(std::vector<std::string>& list, const char* name, const char* given, std::vector<std::string>& fixes) {
    if (!list.empty()) return;
    list.emplace_back(given);
    fixes.push_back(field(name) + " is empty; it holds \"" + given + "\" now");
}

void checkIndex(int32_t& index, size_t count, const char* name, const char* item, std::vector<std::string>& fixes) {
    if (index >= 0 && static_cast<size_t>(index) < count) return;
    // The line is built before the index is overwritten, so it shows the stored value: index 3
    // with 2 characters is reported as 3 and then becomes 0.
    fixes.push_back(field(name) + " is " + std::to_string(index) + " with " + std::to_string(count) + " " + item +
                    (count == 1 ? "" : "s") + " owned; 0 is used");
    index = 0;
}

void checkNotNegative(int32_t& value, const char* name, std::vector<std::string>& fixes) {
    if (value >= 0) return;
    fixes.push_back(field(name) + " is " + std::to_string(value) + "; it reads as 0");
    value = 0;
}

void checkVolume(float& volume, const char* name, std::vector<std::string>& fixes) {
    if (std::isfinite(volume)) return;
    fixes.push_back(field(name) + " is " + number(volume) + "; it reads as not set");
    volume = std::numeric_limits<float>::lowest();
}

// Why the game cannot play the mission, or empty when it can.
std::string missionFault(const StoredMission& m) {
    if (!std::isfinite(m.max)) return "its target 'max' is " + number(m.max);
    // The finite test has to come first: NaN compares false with everything, so a NaN target would
    // slip past this line.
    if (m.max <= 0.0f) return "its target 'max' is " + number(m.max) + ", not above 0";
    if (!std::isfinite(m.progress)) return "its 'progress' is " + number(m.progress);
    if (m.reward < 0) return "its 'reward' is " + std::to_string(m.reward) + ", below 0";
    // The limit itself is allowed: a reward of 1000 stays and 1001 is dropped.
    if (m.reward > k_MaxMissionReward)
        return "its 'reward' is " + std::to_string(m.reward) + ", above " + std::to_string(k_MaxMissionReward);
    return {};
}

}  // namespace

void CheckSaveRecord(SaveRecord& record, std::vector<std::string>& fixes) {
    const int32_t v = record.version;
    if (v < k_OldestReadableVersion) return;  // nothing was read
    checkList(record.characters, "characters", "Alley Tom", fixes);
    // Runs after checkList, which leaves at least one entry, so the fallback index 0 always points
    // at something.
    checkIndex(record.usedCharacter, record.characters.size(), "usedCharacter", "character", fixes);
    checkList(record.themes, "themes", "Day", fixes);
    checkIndex(record.usedTheme, record.themes.size(), "usedTheme", "theme", fixes);

    std::erase_if(record.missions, [&](const StoredMission& mission) {
        const std::string fault = missionFault(mission);
        // Uses the mission's place in the file, since its position in this vector can differ once
        // unknown kinds were dropped while reading.
        if (!fault.empty())
            fixes.push_back(field("missions") + " entry " + std::to_string(mission.index) + ": " + fault +
                            "; the mission is dropped");
        return !fault.empty();
    });

    if (v >= 9) {
        checkVolume(record.masterVolume, "masterVolume", fixes);
        checkVolume(record.musicVolume, "musicVolume", fixes);
        checkVolume(record.masterSFXVolume, "masterSFXVolume", fixes);
    }
    if (v >= 10) {
        checkNotNegative(record.ftueLevel, "ftueLevel", fixes);
        checkNotNegative(record.rank, "rank", fixes);
    }
}

}  // namespace ju::runner
