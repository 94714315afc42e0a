#pragma once
// Warnings and errors of the engine and the game, with an optional context object.
// Every message goes to stderr (unless muted; control bytes escaped) and to every attached sink, in order;
// tests attach a LogCapture, the scenario player attaches its trace.

#include <string>
#include <string_view>
#include <vector>

namespace ju {

class Object;

enum class LogLevel {
    Warning,  ///< something unexpected that the game survives unchanged
    Error,    ///< something failed; the game goes on in a defined state
};

struct LogRecord {
    LogLevel level;
    std::string message;
    std::string context;  ///< name of the context object, empty when none
};

class LogSink {
public:
    virtual ~LogSink() = default;
    /// called by Log for every record, on the thread that logged it (the main thread)
    virtual void onLog(const LogRecord& record) = 0;
};

/// The text with every control byte (below 0x20, and 0x7f) written as \xNN, so that a name
/// taken from a file cannot move the terminal's cursor, colour it or end a line. Other bytes,
/// UTF-8 included, are kept.
std::string printable(std::string_view text);

class Log {
public:
    void warning(std::string_view message, const Object* context = nullptr);
    void error(std::string_view message, const Object* context = nullptr);
    void write(LogLevel level, std::string_view message, const Object* context = nullptr);

    void addSink(LogSink* sink);
    void removeSink(LogSink* sink);
    /// stderr output on or off (the sinks always receive)
    void setEcho(bool echo) { m_echo = echo; }

private:
    std::vector<LogSink*> m_sinks;
    bool m_echo = true;
};

/// Collects records for assertions; attaches itself for its lifetime.
class LogCapture final : public LogSink {
public:
    explicit LogCapture(Log& log, bool muteEcho = true);
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void onLog(const LogRecord& record) override { m_records.push_back(record); }
    const std::vector<LogRecord>& records() const { return m_records; }
    /// number of records of this level whose message contains the text
    int count(LogLevel level, std::string_view containing = {}) const;
    bool contains(std::string_view text) const;
    void clear() { m_records.clear(); }

private:
    Log& m_log;
    std::vector<LogRecord> m_records;
};

}  // namespace ju
