/*
 * Holds the player's progress in memory and moves it to and from one binary save file. Create
 * binds the engine's instance to a path and, unless that path is already loaded, reads the file or
 * begins a new save. Read parses into a separate record, mends it and only then applies it to the
 * members. Save goes the other way, through Serialize into a reused buffer and on to the engine's
 * file writer. Once a refusal reason is set, Save fails until Bind moves to another path. Add,
 * Consume and ClaimMission save at once, while InsertScore leaves that to its caller.
 */
#include "runner/data/player_data.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <limits>
#include <system_error>

#include "platform/engine.h"
#include "platform/fileio.h"
#include "platform/saturate.h"
#include "platform/ui.h"
#include "runner/data/binary_io.h"

namespace ju::runner {

namespace {

/// a typed name as the file keeps it: no longer than the game lets a player type
std::string_view typedName(const std::string& name) { return utf8Prefix(name, PlayerData::k_MaxNameCharacters); }

// The count goes first, so a reader knows how many strings follow.
void writeNames(BinaryWriter& writer, const std::vector<std::string>& names) {
    writer.writeInt32(static_cast<int32_t>(names.size()));
    for (const auto& name : names) writer.writeString(name);
}

}  // namespace

std::filesystem::path PlayerData::defaultFile(Engine& engine) {
    return engine.app().persistentDataPath().string() + "/save.bin";
}

void PlayerData::Create(Engine& engine) { Create(engine, defaultFile(engine)); }

PlayerData& PlayerData::Bind(Engine& engine, const std::filesystem::path& file) {
    PlayerData& data = instance(engine);
    // Clearing m_LoadedFile is what makes Create read again; binding the same path twice leaves
    // data and refusal untouched.
    if (data.saveFile != file.string()) {
        // Another file: what was loaded, and any refusal, belonged to the old one.
        data.m_LoadedFile.clear();
        data.m_SaveRefusal.clear();
        data.m_RefusalLogged = false;
    }
    data.saveFile = file.string();
    // Another game owns the data folder: this session plays on without writing to it (the app
    // said so when it opened the folder).
    const std::string& refused = engine.app().writesRefused();
    // Applies only to files directly in the data folder, so a save file elsewhere can still be
    // written. A refusal already in place keeps its own reason.
    if (!refused.empty() && data.m_SaveRefusal.empty() && file.parent_path() == engine.app().persistentDataPath()) {
        data.refuseSaves(refused);
        // Set after refuseSaves, which resets the flag; the other order would log the same refusal
        // a second time.
        data.m_RefusalLogged = true;
    }
    return data;
}

void PlayerData::Create(Engine& engine, const std::filesystem::path& file) {
    PlayerData& data = Bind(engine, file);
    if (data.m_LoadedFile != data.saveFile) {
        // Read once: a second read would drop every unsaved change and replace the missions
        // that open screens still point at.
        data.m_LoadedFile = data.saveFile;
        std::error_code ec;
        if (std::filesystem::exists(file, ec))
            data.Read();
        else
            data.NewSave();
    }
    // Runs on repeated calls too, so a loaded save with fewer than two missions is topped up here.
    data.CheckMissionsCount();
}

// ---------------------------------------------------------------- the file

std::string PlayerData::Serialize() const {
    BinaryWriter writer;
    Serialize(writer);
    return writer.release();
}

// The order of these writes is the file format. Each list is preceded by its count, and each
// mission by its type. A change of order or fields needs a new s_Version and a matching gate in
// apply.
void PlayerData::Serialize(BinaryWriter& writer) const {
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
        // Only the file's copy is cut; the entry in memory keeps its full name.
        writer.writeString(typedName(entry.name));
        writer.writeInt32(entry.score);
    }
    writer.writeInt32(static_cast<int32_t>(missions.size()));
    for (const auto& mission : missions) {
        writer.writeInt32(static_cast<int32_t>(mission->GetMissionType()));
        mission->Serialize(writer);
    }
    writer.writeString(typedName(previousName));
    writer.writeBoolean(licenceAccepted);
    writer.writeSingle(masterVolume);
    writer.writeSingle(musicVolume);
    writer.writeSingle(masterSFXVolume);
    writer.writeInt32(ftueLevel);
    writer.writeInt32(rank);
}

// Moves the lists out of the record, which is spent afterwards. The version gates matter because a
// field the file lacks would otherwise overwrite the instance with the record's default: a version
// 8 file, for example, sets the licence but leaves the volumes, ftueLevel and rank alone.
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
            // The type must name a known kind by this point, as the result is used without a null
            // test.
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

// Replaces any earlier reason and lets the next Save log the new one once.
void PlayerData::refuseSaves(std::string reason) {
    m_SaveRefusal = std::move(reason);
    m_RefusalLogged = false;
}

bool PlayerData::Save() {
    if (!m_SaveRefusal.empty()) {
        if (!m_RefusalLogged)
            engine().log().error("The runner's progress is not saved to '" + saveFile +
                                 "' in this session: " + m_SaveRefusal);
        m_RefusalLogged = true;
        // Noted on each refused save, though the log gets the message only once.
        engine().app().noteWriteFailure();
        return false;
    }
    // Lends the last save's buffer to the writer and takes it back with release, so its capacity
    // is reused.
    BinaryWriter writer(std::move(m_SaveBytes));
    Serialize(writer);
    m_SaveBytes = writer.release();
    // Never a file the next start would set aside as damaged.
    const size_t cap = dataFileCap(DataFileKind::Save);
    if (m_SaveBytes.size() > cap) {
        // The shift turns bytes into MiB: 4194304 >> 20 is 4.
        saveFailed("it would be " + std::to_string(m_SaveBytes.size()) + " bytes, more than the " +
                   std::to_string(cap >> 20) + " MiB a save file may hold, so '" + saveFile + "' keeps the last save");
        return false;
    }
    FileWriter& files = engine().fileWriter();
    // The slot is opened on the first save and again when saveFile has changed, since a slot stays
    // tied to the path it was opened with.
    if (m_SaveSlot < 0 || m_SaveSlotFile != saveFile) {
        m_SaveSlotFile = saveFile;
        // The callback can run after Save has returned and holds this instance's pointer, which is
        // why the destructor closes the slot.
        m_SaveSlot = files.open(saveFile, [this](const WriteOutcome& outcome) {
            if (!outcome.ok) saveFailed(outcome.error);
        });
    }
    // Written now, or by the writer thread after this frame: its failure is logged then.
    return files.write(m_SaveSlot, m_SaveBytes);
}

// Shared by the size check in Save and the writer's callback, so both kinds of failure are logged
// and noted alike.
void PlayerData::saveFailed(const std::string& error) {
    engine().log().error("The runner's progress was not saved: " + error);
    engine().app().noteWriteFailure();
}

PlayerData::~PlayerData() {
    if (m_SaveSlot >= 0) engine().fileWriter().close(m_SaveSlot);
}

void PlayerData::Read() {
    Log& log = engine().log();
    const DataFileRead file = readDataFile(saveFile, DataFileKind::Save);
    // A file that is too large is let through here: it counts as damaged, so it goes on to be
    // moved aside instead of blocking saves.
    if (!file.ok() && file.status != DataFileRead::Status::TooLarge) {
        // Not damaged, only unreadable, perhaps for now: not ours to overwrite.
        const std::string why = "it " + file.problem;
        log.warning("Cannot read the save file '" + saveFile + "' (" + why +
                    "); playing on a new save that is kept in memory only");
        refuseSaves("the file exists but could not be read (" + why + "), so it is left as it was");
        // startNew rather than NewSave, as nothing may be written over the unreadable file.
        startNew();
        return;
    }
    ReadError error;
    std::vector<std::string> warnings;
    std::optional<Record> record;
    // Stays empty when the file was too large or Parse gave up; both cases share the branch below.
    if (file.ok()) record = Parse(file.bytes, error, &warnings);
    if (!record) {
        const std::filesystem::path aside = moveAside(saveFile, ".damaged");
        // A file over the cap is damaged as a whole; it was never read.
        std::string message =
            "The save file '" + saveFile + "' " +
            (file.ok() ? "is damaged at byte " + std::to_string(error.offset) + ": " + error.what : file.problem);
        if (aside.empty()) {
            // No refusal is set here, so the next successful Save overwrites the damaged file.
            log.error(message + "; it could not be moved aside, so it stays until the next save replaces it");
            startNew();
            return;
        }
        log.error(message + "; it was moved to '" + aside.string() + "' and a new save begins");
        // The damaged file has left its place by now, so saving at once overwrites nothing.
        NewSave();
        return;
    }
    const bool foreign = record->version < k_OldestReadableVersion || record->version > s_Version;
    // For a version this game writes, the short circuit skips the copy. Otherwise the copy must be
    // settled before anything below can save over the original; if it fails, saves are already
    // refused when this returns false.
    const bool kept = !foreign || keepForeignVersion(file.bytes, record->version);
    if (record->version < k_OldestReadableVersion) {
        // Too old to read: replaced by a new save (in memory only when no copy could be kept).
        // Reading that file back gives what NewSave set.
        if (kept)
            NewSave();
        else
            startNew();
        return;
    }
    // Mending comes before apply, which moves the values out, and adds its warnings to those from
    // Parse so they are logged together.
    CheckSaveRecord(*record, warnings);
    for (const auto& warning : warnings) log.warning("Save file '" + saveFile + "': " + warning);
    apply(*record);
}

// Tries up to 1001 names: for version 12 first ".v12", then ".v12.1" up to ".v12.1000". It stops
// at the first free name, or at a copy with equal bytes, so repeated launches do not pile up
// copies.
bool PlayerData::keepForeignVersion(const std::string& bytes, int32_t version) {
    const std::string suffix = ".v" + std::to_string(version);
    std::filesystem::path copy;
    // Bounded, as moveAside is, so a folder full of old copies cannot stall start-up.
    for (int n = 0; n <= 1000 && copy.empty(); ++n) {
        const auto candidate = withSuffix(saveFile, n == 0 ? suffix : suffix + "." + std::to_string(n));
        std::error_code ec;
        // symlink_status looks at the link itself, so a link whose target is gone still counts as
        // a taken name.
        if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, ec)))
            copy = candidate;
        else if (readWholeFile(candidate) == bytes)
            return true;  // kept at an earlier launch
    }
    const std::string what = "The save file '" + saveFile + "' holds version " + std::to_string(version) +
                             ", which this game does not write";
    // Stands as the reason when the loop found no free name; a failed write replaces it with its
    // own.
    std::string error = "every name for a copy is taken";
    if (!copy.empty() && writeFileAtomically(copy, bytes, &error)) {
        engine().log().warning(what + "; a copy is kept as '" + copy.string() + "'");
        return true;
    }
    engine().log().warning(what + ", and no copy could be kept (" + error + "); nothing is saved in this session");
    refuseSaves("it holds version " + std::to_string(version) + " and no copy of it could be kept");
    return false;
}

// Resets memory only and leaves saving to the caller, which Read needs when the file on disk must
// stay as it is. High scores, the typed name, licence and volumes are not touched.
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
    // Goes in at index 0, where usedCharacter points after the reset; the theme below does the
    // same for usedTheme.
    characters.emplace_back(k_FirstCharacter);
    themes.emplace_back(k_FirstTheme);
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
    // The index operator makes a missing entry with count 0, so the first power-up of a type ends
    // at 1.
    int32_t& count = consumables[type];
    count = addSaturated(count, 1);
    Save();
}

void PlayerData::Consume(ConsumableType type) {
    auto it = consumables.find(type);
    if (it == consumables.end()) return;
    // An entry at zero is erased, so a type that has been used up is absent from the map and from
    // the file.
    if (--it->second == 0) consumables.erase(it);
    Save();
}

// ---------------------------------------------------------------- missions

void PlayerData::CheckMissionsCount() {
    while (missions.size() < 2) AddMission();
}

void PlayerData::AddMission() {
    // The upper bound is exclusive, so the draw gives 0 to 4 and always names a real kind. Two
    // missions of the same kind can be held together.
    const int type = engine().random().rangeInt(0, static_cast<int>(MissionType::MAX));
    auto mission = MissionBase::GetNewMissionFromType(static_cast<MissionType>(type));
    mission->Created(engine().random());
    missions.push_back(std::move(mission));
}

bool PlayerData::AnyMissionComplete() const {
    return std::any_of(missions.begin(), missions.end(), [](const auto& m) { return m->isComplete(); });
}

// Finds the mission by address, so the reference must be to the held object itself, not to a copy.
void PlayerData::ClaimMission(MissionBase& mission) {
    const auto held =
        std::find_if(missions.begin(), missions.end(), [&](const auto& m) { return m.get() == &mission; });
    if (held == missions.end()) {
        // A second tap on a claim button, or a row left over from an earlier list.
        engine().log().warning("A mission that is not held was claimed; nothing is paid");
        return;
    }
    // Added in 64 bits and then clamped: premium 2147483646 with a reward of 4 ends at 2147483647
    // instead of overflowing.
    const int64_t paid = int64_t{premium} + (*held)->reward;
    premium = static_cast<int32_t>(
        std::clamp<int64_t>(paid, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    // The oldest claim is destroyed to make room for the ninth, so a pointer to a claimed mission
    // holds for the next seven claims and dies with the eighth.
    if (m_Claimed.size() == k_KeptClaims) m_Claimed.erase(m_Claimed.begin());
    m_Claimed.push_back(std::move(*held));
    // The slot holds an empty pointer after the move and must go before CheckMissionsCount, which
    // counts slots and would otherwise add no replacement.
    missions.erase(held);
    CheckMissionsCount();
    Save();
}

// ---------------------------------------------------------------- high scores

int PlayerData::GetScorePlace(int32_t score) const {
    // The name is left empty because only the score decides the place.
    const HighscoreEntry probe{"", score};
    int lo = 0;
    int hi = static_cast<int>(highscores.size()) - 1;
    while (lo <= hi) {
        const int i = lo + ((hi - lo) >> 1);
        const int order = highscores[static_cast<size_t>(i)].CompareTo(probe);
        if (order == 0) return i;
        // A negative order means entry i ranks ahead of the probe. With 90, 70, 50 and a score of
        // 60, 70 moves lo to 2, 50 moves hi to 1, and the place is 2.
        if (order < 0)
            lo = i + 1;
        else
            hi = i - 1;
    }
    // With no equal score this is where the new one belongs: 0 for an empty table, the size when
    // it ranks below all.
    return lo;
}

// An equal score takes the place of the one found and pushes it down. In a full table of ten, a
// score below all others goes in at place 10 and is trimmed off again.
void PlayerData::InsertScore(int32_t score, std::string name) {
    const int place = GetScorePlace(score);
    // typedName returns a view into name, so a separate string is built from it before name is
    // replaced.
    if (utf8Length(name) > k_MaxNameCharacters) name = std::string(typedName(name));
    highscores.insert(highscores.begin() + place, HighscoreEntry{std::move(name), score});
    while (highscores.size() > k_MaxHighscores) highscores.pop_back();
}

}  // namespace ju::runner
