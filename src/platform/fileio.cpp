#include "platform/fileio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <system_error>

namespace ju {

namespace {

std::string describe(const std::filesystem::path& file, std::string_view what, int err) {
    std::string message = "cannot write '" + file.string() + "': " + std::string(what);
    if (err != 0) message += std::string(" (") + std::strerror(err) + ")";
    return message;
}

// Makes the rename itself durable. Some file systems refuse fsync on a folder (EINVAL); the new
// file is already in place by then, so that is not worth failing the write for.
void syncFolder(const std::string& name) {
    const int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::filesystem::path withSuffix(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path result = file;
    result += std::string(suffix);
    return result;
}

bool writeFileAtomically(const std::filesystem::path& file, std::string_view bytes, std::string* error) {
    return AtomicFileWriter(file).write(bytes, error);
}

AtomicFileWriter::AtomicFileWriter(const std::filesystem::path& file)
    : m_file(file), m_temp(withSuffix(file, ".tmp")),
      m_folder(file.parent_path().empty() ? std::string(".") : file.parent_path().string()) {}

bool AtomicFileWriter::write(std::string_view bytes, std::string* error) const {
    const std::filesystem::path& file = m_file;
    const std::filesystem::path& temp = m_temp;
    auto fail = [&](std::string_view what, int err, bool removeTemp) {
        if (removeTemp) {
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
        }
        if (error) *error = describe(file, what, err);
        return false;
    };

    // A directory sitting where the temporary goes is not ours to remove.
    std::error_code ec;
    if (std::filesystem::is_directory(std::filesystem::symlink_status(temp, ec)))
        return fail("'" + temp.string() + "' is a folder", 0, false);

    std::FILE* out = std::fopen(temp.c_str(), "wb");
    if (!out) return fail("cannot create '" + temp.string() + "'", errno, false);

    // errno can stay 0 after a short write, so failure is its own flag.
    bool failed = false;
    int err = 0;
    auto check = [&](bool ok) {
        if (ok || failed) return;
        failed = true;
        err = errno;
    };
    check(bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size());
    check(failed || std::fflush(out) == 0);
    check(failed || ::fsync(::fileno(out)) == 0);
    check(std::fclose(out) == 0);
    if (failed) return fail("writing '" + temp.string() + "' failed", err, true);

    if (std::rename(temp.c_str(), file.c_str()) != 0) return fail("cannot replace it", errno, true);
    syncFolder(m_folder);
    return true;
}

namespace {

bool nameTaken(const std::filesystem::path& name) {
    std::error_code ec;
    // symlink_status so a dangling link of that name still counts as taken
    return std::filesystem::exists(std::filesystem::symlink_status(name, ec));
}

std::filesystem::path renameTo(const std::filesystem::path& file, const std::filesystem::path& target) {
    std::error_code ec;
    std::filesystem::rename(file, target, ec);
    return ec ? std::filesystem::path() : target;
}

/// "20261224T031500.123456Z": the time now (UTC), to the microsecond
std::string timeStamp() {
    const auto now = std::chrono::system_clock::now();
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count() % 1000000;
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    ::gmtime_r(&seconds, &utc);
    char text[96];
    std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02d.%06lldZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<long long>(micros));
    return text;
}

const char* kindName(DataFileKind kind) {
    switch (kind) {
        case DataFileKind::Preferences: return "a preferences file";
        case DataFileKind::Save: return "a save file";
        case DataFileKind::Script: return "a scenario script";
        case DataFileKind::Bundle: return "an asset bundle";
    }
    return "a data file";
}

/// why a file of this mode is refused, or nullptr for a regular file
const char* notAFile(mode_t mode) {
    if (S_ISREG(mode)) return nullptr;
    if (S_ISDIR(mode)) return "is a folder, not a file";
    if (S_ISFIFO(mode)) return "is a FIFO, not a regular file";
    if (S_ISSOCK(mode)) return "is a socket, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a regular file";
    return "is not a regular file";
}

}  // namespace

std::filesystem::path moveAside(const std::filesystem::path& file, std::string_view suffix) {
    if (!nameTaken(file)) return {};
    // Bounded so a folder full of old copies cannot stall start-up.
    std::filesystem::path target = withSuffix(file, suffix);
    for (int n = 1; n <= 1000; ++n) {
        if (!nameTaken(target)) return renameTo(file, target);
        target = withSuffix(file, std::string(suffix) + "." + std::to_string(n));
    }
    // Every numbered name is taken: the newest damaged copy matters most, so it gets a name of
    // its own rather than replacing one.
    const std::string stamped = std::string(suffix) + "." + timeStamp();
    target = withSuffix(file, stamped);
    for (int n = 1; n <= 1000; ++n) {
        if (!nameTaken(target)) return renameTo(file, target);
        target = withSuffix(file, stamped + "-" + std::to_string(n));
    }
    return {};
}

size_t dataFileCap(DataFileKind kind) {
    constexpr size_t k_mebibyte = size_t{1} << 20;
    switch (kind) {
        case DataFileKind::Preferences: return 4 * k_mebibyte;
        case DataFileKind::Save: return 4 * k_mebibyte;
        case DataFileKind::Script: return 16 * k_mebibyte;
        case DataFileKind::Bundle: return 64 * k_mebibyte;
    }
    return 4 * k_mebibyte;
}

DataFileRead readDataFile(const std::filesystem::path& file, DataFileKind kind) {
    DataFileRead result;
    auto fail = [&](DataFileRead::Status status, std::string problem) {
        result.status = status;
        result.problem = std::move(problem);
        result.bytes.clear();
        return result;
    };
    auto failErrno = [&](std::string_view what, int err) {
        if (err == ENOENT || err == ENOTDIR)
            return fail(DataFileRead::Status::Missing, std::string("does not exist (") + std::strerror(err) + ")");
        return fail(DataFileRead::Status::Failed, std::string(what) + " (" + std::strerror(err) + ")");
    };

    // Look before opening: opening a device can have effects of its own.
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return failErrno("cannot be read", errno);
    if (const char* why = notAFile(info.st_mode)) return fail(DataFileRead::Status::NotAFile, why);

    // O_NONBLOCK: should a FIFO take the file's place after the look, opening it does not wait
    // for a writer; fstat then refuses it.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return failErrno("cannot be opened", errno);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    if (::fstat(fd, &info) != 0) return failErrno("cannot be read", errno);
    if (const char* why = notAFile(info.st_mode)) return fail(DataFileRead::Status::NotAFile, why);

    const size_t cap = dataFileCap(kind);
    auto tooLarge = [&](uint64_t size) {
        return fail(DataFileRead::Status::TooLarge, "is " + std::to_string(size) + " bytes, more than the " +
                                                        std::to_string(cap >> 20) + " MiB " + kindName(kind) +
                                                        " may hold");
    };
    const auto size = static_cast<uint64_t>(info.st_size);
    if (size > cap) return tooLarge(size);

    // The file may still grow while it is read: one byte past the cap is enough to tell.
    result.bytes.resize(static_cast<size_t>(size) + 1);
    size_t got = 0;
    for (;;) {
        if (got == result.bytes.size()) {
            if (got > cap) return tooLarge(got);
            result.bytes.resize(std::min(cap + 1, got * 2 + 4096));
        }
        const ssize_t n = ::read(fd, result.bytes.data() + got, result.bytes.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            return failErrno("cannot be read", errno);
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    if (got > cap) return tooLarge(got);
    result.bytes.resize(got);
    result.status = DataFileRead::Status::Read;
    return result;
}

std::optional<std::string> readWholeFile(const std::filesystem::path& file) {
    DataFileRead read = readDataFile(file, DataFileKind::Bundle);
    if (!read.ok()) return std::nullopt;
    return std::move(read.bytes);
}

}  // namespace ju
