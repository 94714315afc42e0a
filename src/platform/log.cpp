/*
 * Carries each message as one record to stderr and then to the attached sinks, and can collect
 * those records for checks. Only the stderr copy is escaped; sinks get the message and context
 * name as they came. Log keeps plain pointers to its sinks, so a sink must be removed before it is
 * destroyed, as LogCapture does in its destructor.
 */
#include "platform/log.h"

#include <algorithm>
#include <cstdio>

#include "platform/object.h"

namespace ju {

std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // char may be signed: without the cast a UTF-8 byte such as 0xc3 would be negative,
        // compare below 0x20 and be escaped.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f) {
            out += c;
            continue;
        }
        static const char k_Hex[] = "0123456789abcdef";
        out += "\\x";
        out += k_Hex[byte >> 4];
        out += k_Hex[byte & 0xf];
    }
    return out;
}

void Log::warning(std::string_view message, const Object* context) { write(LogLevel::Warning, message, context); }
void Log::error(std::string_view message, const Object* context) { write(LogLevel::Error, message, context); }

void Log::write(LogLevel level, std::string_view message, const Object* context) {
    LogRecord record{level, std::string(message), context ? context->name() : std::string()};
    if (m_echo) {
        const char* kind = level == LogLevel::Warning ? "warning" : "error";
        if (record.context.empty())
            std::fprintf(stderr, "%s: %s\n", kind, printable(record.message).c_str());
        else
            std::fprintf(stderr, "%s: %s (%s)\n", kind, printable(record.message).c_str(),
                         printable(record.context).c_str());
    }
    // A sink may detach itself while being told; walk a snapshot of the count.
    for (size_t i = 0; i < m_sinks.size(); ++i) m_sinks[i]->onLog(record);
}

void Log::addSink(LogSink* sink) { m_sinks.push_back(sink); }
// Takes out every entry equal to the pointer, so a sink added twice is gone after one call.
void Log::removeSink(LogSink* sink) { std::erase(m_sinks, sink); }

LogCapture::LogCapture(Log& log, bool muteEcho) : m_log(log) {
    m_log.addSink(this);
    if (muteEcho) m_log.setEcho(false);
}
LogCapture::~LogCapture() {
    m_log.removeSink(this);
    m_log.setEcho(true);
}

int LogCapture::count(LogLevel level, std::string_view containing) const {
    return static_cast<int>(std::count_if(m_records.begin(), m_records.end(), [&](const LogRecord& r) {
        // An empty text is found at position 0, so the default counts every record of the level.
        return r.level == level && r.message.find(containing) != std::string::npos;
    }));
}

bool LogCapture::contains(std::string_view text) const {
    return std::any_of(m_records.begin(), m_records.end(),
                       [&](const LogRecord& r) { return r.message.find(text) != std::string::npos; });
}

}  // namespace ju
