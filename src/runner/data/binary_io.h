#pragma once
// Little-endian binary records, as the save file stores them: int32, float32, one-byte bools
// and strings as a base-128 length followed by UTF-8 bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace ju::runner {

class BinaryWriter {
public:
    /// Writes into `buffer`, emptied first: a buffer handed back from release() keeps its room.
    explicit BinaryWriter(std::string buffer = {}) : m_bytes(std::move(buffer)) { m_bytes.clear(); }
    void writeInt32(int32_t value);
    void writeSingle(float value);
    void writeBoolean(bool value);
    /// the byte length as a base-128 varint (low group first), then the bytes
    void writeString(std::string_view value);

    const std::string& bytes() const { return m_bytes; }
    /// the bytes written, taken out of the writer
    std::string release() { return std::move(m_bytes); }

private:
    std::string m_bytes;
};

/// Reads a record from memory. The first thing that does not fit stops the reader: every later
/// read yields 0, false or "", and failed() / failureOffset() / failure() say where and why.
class BinaryReader {
public:
    /// a string's length takes at most this many varint bytes (lengths fit in 31 bits)
    static constexpr int k_MaxVarintBytes = 5;

    explicit BinaryReader(std::string_view bytes) : m_bytes(bytes) {}

    int32_t readInt32(std::string_view what);
    float readSingle(std::string_view what);
    bool readBoolean(std::string_view what);
    /// Reads a string; invalid UTF-8 sequences become U+FFFD, as a text decoder would show them.
    std::string readString(std::string_view what);
    /// Reads a list's entry count: refused when negative or when even `minBytesPerEntry` bytes a
    /// entry would run past the end, so a damaged count never makes a huge list.
    int32_t readCount(std::string_view what, size_t minBytesPerEntry);

    bool failed() const { return m_failed; }
    /// byte offset of the value that could not be read
    size_t failureOffset() const { return m_failureOffset; }
    const std::string& failure() const { return m_failure; }
    size_t offset() const { return m_offset; }
    size_t remaining() const { return m_bytes.size() - m_offset; }

private:
    bool take(size_t count, std::string_view what, const char*& out);
    void fail(size_t at, std::string message);

    std::string_view m_bytes;
    size_t m_offset = 0;
    bool m_failed = false;
    size_t m_failureOffset = 0;
    std::string m_failure;
};

/// `bytes` with every invalid UTF-8 sequence replaced by U+FFFD
std::string sanitizeUtf8(std::string_view bytes);

}  // namespace ju::runner
