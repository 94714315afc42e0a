#pragma once
// The game's persistent preferences: typed values under string keys, kept in one JSON file in
// the data folder. Reads never fail: an absent key, or one stored as another kind, reads as
// 0, 0.0f or "". Writes are visible at once and reach the disk at most once a second, and
// whenever the engine flushes (scene change, quit).

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace ju {

class FileWriter;
class Log;

enum class PrefsKind {
    Int,     ///< 32-bit signed integer
    Float,   ///< 32-bit float, kept bit-exactly across restarts
    String,  ///< UTF-8 text
};

/// One stored value and its kind.
class PrefsValue {
public:
    explicit PrefsValue(int32_t value) : m_value(value) {}
    explicit PrefsValue(float value) : m_value(value) {}
    explicit PrefsValue(std::string value) : m_value(std::move(value)) {}

    PrefsKind kind() const { return static_cast<PrefsKind>(m_value.index()); }
    /// the value when it is of that kind, else 0, 0.0f or ""
    int32_t asInt() const;
    float asFloat() const;
    const std::string& asString() const;

    /// same kind and same bits: -0.0f differs from 0.0f, and a NaN equals itself
    bool sameAs(const PrefsValue& other) const;

private:
    // Order matches PrefsKind.
    std::variant<int32_t, float, std::string> m_value;
};

class PrefsListener {
public:
    virtual ~PrefsListener() = default;
    /// called by Prefs on every set, after the store holds the new value, also when it is unchanged
    virtual void onPrefsWrite(std::string_view key, const PrefsValue& value) = 0;
};

class Prefs {
public:
    Prefs() = default;
    ~Prefs() = default;
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    /// Called by the app at start-up: keeps the store in `file` from now on and loads it, replacing
    /// whatever the store held. A missing file starts an empty store. A damaged one is moved aside
    /// as `file` + ".damaged", an error is logged and the store starts empty; returns false then.
    /// One that cannot be read (no permission, a folder or FIFO in its place) is left as it is:
    /// the store starts empty and refuses writes (refuseWrites); returns false then too.
    bool open(std::filesystem::path file, Log& log);
    /// Called by open and by the app when the file must not be written in this session (another
    /// game owns the data folder): the store works in memory, the first write-out logs one error
    /// with `why` (unless `announced`: the caller said so already), and writeFailing() is true
    /// from now on.
    void refuseWrites(std::string why, bool announced = false);
    /// why writes are refused in this session, empty when they are not
    const std::string& writesRefused() const { return m_refusal; }

    void setInt(std::string_view key, int32_t value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);
    int32_t getInt(std::string_view key) const;
    float getFloat(std::string_view key) const;
    std::string getString(std::string_view key) const;
    bool has(std::string_view key) const { return m_values.find(key) != m_values.end(); }
    size_t size() const { return m_values.size(); }

    /// Calls f(std::string_view key, const PrefsValue& value) for every entry, sorted by key (for dumps).
    template <class F>
    void forEach(F&& f) const {
        for (const auto& [key, value] : m_values) f(std::string_view(key), value);
    }

    /// Called by the engine when it is made: write-outs go through `writer` (off the game thread
    /// once the writer has one). Without a writer (tools, tests) they are written at once.
    void useWriter(FileWriter* writer) { m_writer = writer; }

    /// at most one listener; nullptr detaches it
    void setListener(PrefsListener* listener) { m_listener = listener; }

    /// Called by the engine on a scene change and at quit: writes the whole store when it has
    /// changed since the last write. Logs an error and stays dirty when the write fails (with a
    /// writer thread: when its outcome comes back). Without an open file it does nothing.
    void flush();
    /// Called by the engine loop once a frame with its unscaled time (s): writes the store when it
    /// is dirty and at least a second of that time has passed since the last write-out.
    void tick(double unscaledSeconds);
    /// true when the store holds changes the file does not have yet
    bool dirty() const { return m_dirty; }
    /// true while write-outs fail (the latest one did: a full or read-only disk) or are refused
    bool writeFailing() const { return m_failing; }

    /// the store as its file holds it
    std::string toJson() const;
    /// Adds the entries of a preferences file's text to the store. False, with `problem` saying
    /// what is wrong and where, when the text is damaged; entries read before that stay.
    bool load(const std::string& text, std::string* problem);

private:
    void set(std::string_view key, PrefsValue value);
    void written(bool ok, const std::string& error);
    const PrefsValue* find(std::string_view key) const;

    static constexpr double k_writeInterval = 1.0;  ///< shortest time between two write-outs (s)

    std::map<std::string, PrefsValue, std::less<>> m_values;
    PrefsListener* m_listener = nullptr;
    std::filesystem::path m_file;
    Log* m_log = nullptr;
    FileWriter* m_writer = nullptr;
    int m_slot = -1;  ///< m_file's slot in m_writer, -1 before the first write-out
    std::filesystem::path m_slotFile;
    bool m_dirty = false;
    bool m_failing = false;  ///< the last write failed; its error was logged already
    std::string m_refusal;   ///< why nothing is written in this session; empty: writes go out
    bool m_refusalLogged = false;
    double m_now = 0.0;           ///< time of the latest tick (s)
    double m_lastWriteOut = 0.0;  ///< time of the latest write-out or attempt (s)
    bool m_ticked = false;
};

}  // namespace ju
