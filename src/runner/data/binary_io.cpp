/*
 * Reads and writes a compact binary format: little-endian 32-bit values, one-byte booleans, and
 * strings led by their byte length in 7-bit groups. The reader takes its bytes through one bounds
 * check and keeps the first failure, after which reads return 0, false or an empty string. A
 * caller can thus read a whole record and test for failure once, but must not trust the values
 * before that test.
 */
#include "runner/data/binary_io.h"

#include <cstring>
#include "platform/bit_cast.h"

namespace ju::runner {

void BinaryWriter::writeInt32(int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    // Lowest byte first, whatever the machine's own order: 0x12345678 is stored as 78 56 34 12.
    for (int shift = 0; shift < 32; shift += 8) m_bytes.push_back(static_cast<char>((bits >> shift) & 0xFFu));
}

void BinaryWriter::writeSingle(float value) { writeInt32(static_cast<int32_t>(bitCast<uint32_t>(value))); }

void BinaryWriter::writeBoolean(bool value) { m_bytes.push_back(value ? '\1' : '\0'); }

void BinaryWriter::writeString(std::string_view value) {
    auto length = static_cast<uint64_t>(value.size());
    // Seven bits per byte, low group first, with the top bit meaning that more follow. A length of
    // 300 becomes AC 02, and an empty string is a single 0 byte.
    while (length >= 0x80) {
        m_bytes.push_back(static_cast<char>((length & 0x7Fu) | 0x80u));
        length >>= 7;
    }
    m_bytes.push_back(static_cast<char>(length));
    m_bytes.append(value);
}

void BinaryReader::fail(size_t at, std::string message) {
    // Later failures are mere consequences, so the first offset and message are kept.
    if (m_failed) return;
    m_failed = true;
    m_failureOffset = at;
    m_failure = std::move(message);
}

bool BinaryReader::take(size_t count, std::string_view what, const char*& out) {
    if (m_failed) return false;
    // Compares with what is left rather than adding to the offset, so a huge count cannot
    // overflow. A failed read does not advance.
    if (remaining() < count) {
        fail(m_offset, "the file ends inside " + std::string(what));
        return false;
    }
    out = m_bytes.data() + m_offset;
    m_offset += count;
    return true;
}

int32_t BinaryReader::readInt32(std::string_view what) {
    const char* p = nullptr;
    if (!take(4, what, p)) return 0;
    uint32_t bits = 0;
    for (int i = 3; i >= 0; --i) bits = (bits << 8) | static_cast<uint8_t>(p[i]);
    return static_cast<int32_t>(bits);
}

float BinaryReader::readSingle(std::string_view what) { return bitCast<float>(static_cast<uint32_t>(readInt32(what))); }

bool BinaryReader::readBoolean(std::string_view what) {
    const char* p = nullptr;
    if (!take(1, what, p)) return false;
    return *p != 0;
}

std::string BinaryReader::readString(std::string_view what) {
    if (m_failed) return {};
    const size_t start = m_offset;
    uint64_t length = 0;
    for (int i = 0;; ++i) {
        // Five groups carry 35 bits, enough for a 31-bit length; the limit stops a run of
        // continuation bytes from shifting past the 64-bit value.
        if (i == k_MaxVarintBytes) {
            fail(start, "the length of " + std::string(what) + " runs over 5 bytes");
            return {};
        }
        const char* p = nullptr;
        if (!take(1, what, p)) return {};
        const auto byte = static_cast<uint8_t>(*p);
        length |= static_cast<uint64_t>(byte & 0x7Fu) << (7 * i);
        if ((byte & 0x80u) == 0) break;
    }
    if (length > 0x7FFFFFFFu) {
        fail(start, "the length of " + std::string(what) + " is out of range");
        return {};
    }
    // Checked before the bytes are taken, so the error points at the length itself and the take
    // below cannot fail.
    if (length > remaining()) {
        fail(start, "the length of " + std::string(what) + " (" + std::to_string(length) + " bytes) runs past the end");
        return {};
    }
    const char* p = nullptr;
    take(static_cast<size_t>(length), what, p);
    return sanitizeUtf8(std::string_view(p, static_cast<size_t>(length)));
}

int32_t BinaryReader::readCount(std::string_view what, size_t minBytesPerEntry) {
    const size_t start = m_offset;
    const int32_t count = readInt32(what);
    if (m_failed) return 0;
    if (count < 0) {
        fail(start, "the count of " + std::string(what) + " is negative (" + std::to_string(count) + ")");
        return 0;
    }
    // Refuses a count that the remaining bytes cannot hold before a caller reserves room for it:
    // 1000 entries of at least 4 bytes need 4000. The product is formed in 64 bits, and a minimum
    // of 0 switches the test off.
    if (static_cast<uint64_t>(count) * minBytesPerEntry > remaining()) {
        fail(start, "the count of " + std::string(what) + " (" + std::to_string(count) + ") runs past the end");
        return 0;
    }
    return count;
}

std::string sanitizeUtf8(std::string_view bytes) {
    static constexpr char k_Replacement[] = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(bytes.size());
    size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<uint8_t>(bytes[i]);
        if (lead < 0x80) {
            out.push_back(static_cast<char>(lead));
            ++i;
            continue;
        }
        size_t length = 0;
        uint32_t min = 0;
        uint32_t code = 0;
        // min is the smallest code point that needs this many bytes, which later exposes overlong
        // forms: C0 80 decodes to 0, below 0x80. A lead byte matching no pattern leaves length at
        // 0.
        if ((lead & 0xE0u) == 0xC0u) {
            length = 2, min = 0x80, code = lead & 0x1Fu;
        } else if ((lead & 0xF0u) == 0xE0u) {
            length = 3, min = 0x800, code = lead & 0x0Fu;
        } else if ((lead & 0xF8u) == 0xF0u) {
            length = 4, min = 0x10000, code = lead & 0x07u;
        }
        size_t good = length == 0 ? 0 : 1;
        while (good < length && i + good < bytes.size() && (static_cast<uint8_t>(bytes[i + good]) & 0xC0u) == 0x80u) {
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            code = (code << 6) | (static_cast<uint8_t>(bytes[i + good]) & 0x3Fu);
            ++good;
        }
        const bool valid =
            length != 0 && good == length && code >= min && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
        if (valid) {
            out.append(bytes.substr(i, length));
            i += length;
        } else {
            out.append(k_Replacement);
            // Skips just the bytes that belonged to the bad sequence, so E2 82 41 yields one
            // replacement and keeps the 'A'. Moving at least one byte guarantees that the loop
            // ends.
            i += good == 0 ? 1 : good;
        }
    }
    return out;
}

}  // namespace ju::runner
