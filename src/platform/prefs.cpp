/*
 * Keeps typed preferences in a map sorted by key and mirrors them to one JSON file. At start-up
 * `open` reads the file and `load` turns its text into entries; after that the setters all pass
 * through `set`, which marks the store dirty when a value really changes. `tick` and `flush` carry
 * a dirty store back out as `toJson` text, either written on the spot or handed to the writer.
 * Both ways end in `written`, which marks the store dirty again after a failure, so the dirty flag
 * drives every retry. Until `open` has named a file, `flush` does nothing and the store lives in
 * memory.
 */
#include "platform/prefs.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>
#include "platform/bit_cast.h"

#include "platform/file_writer.h"
#include "platform/fileio.h"
#include "platform/json_read.h"
#include "platform/log.h"

namespace ju {

namespace {

// `asString` returns a reference, so its fallback for another kind must be an object that outlives
// the call.
const std::string k_emptyString;

// These words are the file format: `toJson` writes them as "type" and `load` compares against
// them. Changing one makes files already on disk fail to load with an unknown type.
constexpr const char* kindName(PrefsKind kind) {
    switch (kind) {
        case PrefsKind::Int: return "int";
        case PrefsKind::Float: return "float";
        case PrefsKind::String: return "string";
    }
    return "int";
}

// JSON numbers cannot hold NaN or the infinities, so those go to the file as text.
nlohmann::json floatToJson(float value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    // Every float is exactly a double, and the library prints doubles so they read back exactly.
    return static_cast<double>(value);
}

// Undoes `floatToJson`: three texts stand for the values JSON lacks, and any other text gives
// nullopt. Whole numbers are accepted too, so a 3 in the file reads as 3.0f.
std::optional<float> floatFromJson(const nlohmann::json& value) {
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        if (text == "nan") return std::numeric_limits<float>::quiet_NaN();
        if (text == "inf") return std::numeric_limits<float>::infinity();
        if (text == "-inf") return -std::numeric_limits<float>::infinity();
        return std::nullopt;
    }
    if (!value.is_number()) return std::nullopt;
    const double wide = value.get<double>();
    // Checked before the cast, because converting a double beyond float's range is undefined: 1e39
    // is refused here.
    if (std::abs(wide) > static_cast<double>(std::numeric_limits<float>::max())) return std::nullopt;
    return static_cast<float>(wide);
}

std::optional<int32_t> intFromJson(const nlohmann::json& value) {
    // The library keeps non-negative integers it parses as unsigned and negative ones as signed,
    // hence two branches. Read as int64_t, 18446744073709551615 would turn into -1 and pass the
    // range check below; here it is compared unsigned and refused, as is 2147483648.
    if (value.is_number_unsigned()) {
        const auto wide = value.get<uint64_t>();
        if (wide > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return std::nullopt;
        return static_cast<int32_t>(wide);
    }
    // A number written with a fraction, such as 1.0, is no integer to the library and is refused
    // rather than rounded.
    if (!value.is_number_integer()) return std::nullopt;
    const auto wide = value.get<int64_t>();
    if (wide < std::numeric_limits<int32_t>::min() || wide > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int32_t>(wide);
}

}  // namespace

int32_t PrefsValue::asInt() const {
    const auto* value = std::get_if<int32_t>(&m_value);
    return value ? *value : 0;
}

float PrefsValue::asFloat() const {
    const auto* value = std::get_if<float>(&m_value);
    return value ? *value : 0.0f;
}

const std::string& PrefsValue::asString() const {
    const auto* value = std::get_if<std::string>(&m_value);
    return value ? *value : k_emptyString;
}

bool PrefsValue::sameAs(const PrefsValue& other) const {
    if (kind() != other.kind()) return false;
    switch (kind()) {
        case PrefsKind::Int: return asInt() == other.asInt();
        // Compared as bits because `==` finds a NaN unequal to itself, so setting the same NaN
        // again would dirty the store each time, while a change from 0.0f to -0.0f would go
        // unnoticed.
        case PrefsKind::Float: return bitCast<uint32_t>(asFloat()) == bitCast<uint32_t>(other.asFloat());
        case PrefsKind::String: return asString() == other.asString();
    }
    return false;
}

const PrefsValue* Prefs::find(std::string_view key) const {
    // The map's transparent comparator lets a string_view be looked up without building a
    // std::string.
    const auto it = m_values.find(key);
    return it == m_values.end() ? nullptr : &it->second;
}

int32_t Prefs::getInt(std::string_view key) const {
    const PrefsValue* value = find(key);
    return value ? value->asInt() : 0;
}

float Prefs::getFloat(std::string_view key) const {
    const PrefsValue* value = find(key);
    return value ? value->asFloat() : 0.0f;
}

std::string Prefs::getString(std::string_view key) const {
    const PrefsValue* value = find(key);
    return value ? value->asString() : std::string();
}

void Prefs::setInt(std::string_view key, int32_t value) { set(key, PrefsValue(value)); }
void Prefs::setFloat(std::string_view key, float value) { set(key, PrefsValue(value)); }
void Prefs::setString(std::string_view key, std::string_view value) { set(key, PrefsValue(std::string(value))); }

void Prefs::set(std::string_view key, PrefsValue value) {
    auto it = m_values.find(key);
    if (it == m_values.end()) {
        it = m_values.emplace(std::string(key), std::move(value)).first;
        m_dirty = true;
    } else if (!it->second.sameAs(value)) {
        // The new value may be of another kind: the last setter decides the kind, and getters of
        // the old kind then return their default.
        it->second = std::move(value);
        m_dirty = true;
    }
    // The trace wants every write the game makes, changed or not.
    if (m_listener) m_listener->onPrefsWrite(it->first, it->second);
}

bool Prefs::open(std::filesystem::path file, Log& log) {
    m_file = std::move(file);
    m_log = &log;
    // Changes not yet written to an earlier file are dropped here, so a caller that wants them
    // must flush before opening another.
    m_values.clear();
    m_dirty = false;
    m_failing = false;
    m_refusal.clear();

    const DataFileRead read = readDataFile(m_file, DataFileKind::Preferences);
    std::string problem;
    switch (read.status) {
        case DataFileRead::Status::Missing: return true;  // first run
        case DataFileRead::Status::Read:
            if (load(read.bytes, &problem)) return true;
            break;
        case DataFileRead::Status::NotAFile:
        case DataFileRead::Status::Failed:
            // Not damaged, only unreadable (perhaps for now), or not a file the game made: not ours
            // to move aside or to replace, so this session keeps its preferences in memory.
            log.error("preferences file '" + m_file.string() + "' " + read.problem +
                      "; starting with empty preferences, kept in memory only");
            refuseWrites("'" + m_file.string() + "' " + read.problem + ", so it is left as it was");
            return false;
        case DataFileRead::Status::TooLarge: problem = read.problem; break;
    }

    // `load` may have stored entries before it met the bad one; they go, so the store starts empty
    // rather than half filled.
    m_values.clear();
    const std::filesystem::path aside = moveAside(m_file, ".damaged");
    std::string message = "preferences file '" + m_file.string() + "' " + problem + "; starting with empty preferences";
    message += aside.empty() ? " (could not move it aside)" : ", kept as '" + aside.string() + "'";
    log.error(message);
    return false;
}

// Fills the map directly instead of through `set`, so loading neither marks the store dirty nor
// calls the listener. `problem` is written on failure without a check and must not be null.
bool Prefs::load(const std::string& text, std::string* problem) {
    // {key: {"type", "value"}}: deeper nesting is no file of ours
    JsonRead read = readJson(text, 8);
    if (!read.ok()) {
        *problem = read.problem;
        return false;
    }
    const nlohmann::json root = std::move(read.value);
    if (!root.is_object()) {
        *problem = "does not hold a JSON object";
        return false;
    }
    for (const auto& item : root.items()) {
        // Named, not a structured binding: clang 14's lambdas cannot capture those.
        const std::string& key = item.key();
        const nlohmann::json& entry = item.value();
        // Worded to follow "preferences file '...' " in the message `open` logs. It returns false
        // so that each check below can report and leave in one statement.
        auto wrong = [&](std::string_view what) {
            *problem = "has a bad entry for key '" + key + "': " + std::string(what);
            return false;
        };
        if (!entry.is_object()) return wrong("not an object");
        const auto type = entry.find("type");
        const auto value = entry.find("value");
        // The text check has to come before `get_ref`, which throws when the value is of another
        // type.
        if (type == entry.end() || !type->is_string()) return wrong("no \"type\" text");
        if (value == entry.end()) return wrong("no \"value\"");
        const auto& typeName = type->get_ref<const std::string&>();
        if (typeName == kindName(PrefsKind::Int)) {
            const auto parsed = intFromJson(*value);
            if (!parsed) return wrong("value is not a 32-bit integer");
            m_values.insert_or_assign(key, PrefsValue(*parsed));
        } else if (typeName == kindName(PrefsKind::Float)) {
            const auto parsed = floatFromJson(*value);
            if (!parsed) return wrong("value is not a 32-bit float");
            m_values.insert_or_assign(key, PrefsValue(*parsed));
        } else if (typeName == kindName(PrefsKind::String)) {
            if (!value->is_string()) return wrong("value is not text");
            m_values.insert_or_assign(key, PrefsValue(value->get<std::string>()));
        } else {
            return wrong("unknown type '" + typeName + "'");
        }
    }
    return true;
}

std::string Prefs::toJson() const {
    nlohmann::json root = nlohmann::json::object();
    for (const auto& [key, value] : m_values) {
        nlohmann::json entry{{"type", kindName(value.kind())}};
        switch (value.kind()) {
            case PrefsKind::Int: entry["value"] = value.asInt(); break;
            case PrefsKind::Float: entry["value"] = floatToJson(value.asFloat()); break;
            case PrefsKind::String: entry["value"] = value.asString(); break;
        }
        root[key] = std::move(entry);
    }
    // Text that is not valid UTF-8 must not stop the save: those bytes are written as U+FFFD.
    return root.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

// `flush` takes a non-empty `m_refusal` as the sign to refuse, so an empty `why` would not stop
// any write.
void Prefs::refuseWrites(std::string why, bool announced) {
    m_refusal = std::move(why);
    m_refusalLogged = announced;
    m_failing = true;
}

void Prefs::flush() {
    if (m_file.empty() || !m_dirty) return;
    // Noted even when the write is refused: the store stays dirty then, and without this `tick`
    // would call `flush` again every frame once the interval had passed.
    m_lastWriteOut = m_now;
    if (!m_refusal.empty()) {
        if (!m_refusalLogged && m_log) m_log->error("preferences not saved in this session: " + m_refusal);
        m_refusalLogged = true;
        return;
    }
    // Cleared before the write, since `written` may set it again; clearing it afterwards would
    // lose that retry.
    m_dirty = false;
    if (!m_writer) {
        std::string error;
        const bool ok = writeFileAtomically(m_file, toJson(), &error);
        written(ok, error);
        return;
    }
    // The slot belongs to one path, so a store reopened on another file takes a new one. The
    // callback holds `this`: the store must still exist when the writer reports an outcome.
    if (m_slot < 0 || m_slotFile != m_file) {
        m_slotFile = m_file;
        m_slot = m_writer->open(m_file, [this](const WriteOutcome& o) { written(o.ok, o.error); });
    }
    // The text is built here, so the writer gets a finished snapshot and never reads the map while
    // the game changes it.
    m_writer->write(m_slot, toJson());
}

void Prefs::written(bool ok, const std::string& error) {
    if (ok) {
        m_failing = false;
        return;
    }
    // The file lacks the store: written again at the next write-out.
    m_dirty = true;
    // A full or read-only disk would fail every second; say so once until a write succeeds.
    if (!m_failing && m_log) m_log->error("preferences not saved: " + error);
    // Set only after the test above, so the first failure is logged and later ones stay silent
    // until a success clears the flag.
    m_failing = true;
}

void Prefs::tick(double unscaledSeconds) {
    m_now = unscaledSeconds;
    if (!m_ticked) {
        // The file matches the store when the loop starts, so the first second counts from here.
        m_ticked = true;
        // With a first tick at 5.0 s, a dirty store waits until 6.0 s; counted from the initial
        // 0.0 it would be written at once.
        m_lastWriteOut = unscaledSeconds;
    }
    if (m_dirty && unscaledSeconds - m_lastWriteOut >= k_writeInterval) flush();
}

}  // namespace ju
