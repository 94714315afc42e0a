#include "platform/fileio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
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

namespace {

std::atomic<uint64_t> s_uniqueCount{0};
std::atomic<DiskHook> s_diskHook{nullptr};

/// what the test's disk says of a write to `file`: 0 to go ahead, else the errno it fails with
int diskFault(const char* file) {
    const DiskHook hook = s_diskHook.load(std::memory_order_acquire);
    return hook ? hook(file) : 0;
}

/// `path` + "." + the process id + "." + the next count, into `out` (of `size` bytes); false when
/// it does not fit
bool uniqueName(const char* path, char* out, size_t size) {
    const unsigned long long count = ++s_uniqueCount;
    const int n = std::snprintf(out, size, "%s.%ld.%llu", path, static_cast<long>(::getpid()), count);
    return n > 0 && static_cast<size_t>(n) < size;
}

/// A new regular file of a unique name beginning with `path`, open for writing; -1 with errno
/// set when none could be made. O_EXCL with O_NOFOLLOW: a name that is taken, a link or a FIFO
/// included, is never opened, only passed over.
int createUnique(const char* path, char* made, size_t size) {
    for (int attempt = 0; attempt < 64; ++attempt) {
        if (!uniqueName(path, made, size)) {
            errno = ENAMETOOLONG;
            return -1;
        }
        const int fd = ::open(made, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

/// writes all of `bytes`; false with errno set (ENOSPC for a write that took nothing)
bool writeAll(int fd, std::string_view bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        written += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

void setDiskHookForTests(DiskHook hook) { s_diskHook.store(hook, std::memory_order_release); }

int createUniqueFile(const std::filesystem::path& folder, std::string_view prefix, std::string& made) {
    const std::string base = (folder / std::string(prefix)).string();
    char name[PATH_MAX];
    const int fd = createUnique(base.c_str(), name, sizeof name);
    made = fd >= 0 ? std::string(name) : std::string();
    return fd;
}

bool writeFileAtomically(const std::filesystem::path& file, std::string_view bytes, std::string* error) {
    return AtomicFileWriter(file).write(bytes, error);
}

AtomicFileWriter::AtomicFileWriter(const std::filesystem::path& file)
    : m_file(file), m_folder(file.parent_path().empty() ? std::string(".") : file.parent_path().string()) {}

bool AtomicFileWriter::write(std::string_view bytes, std::string* error) const {
    const std::filesystem::path& file = m_file;
    // On the stack, so a write allocates nothing unless it fails.
    char temp[PATH_MAX];
    char base[PATH_MAX];
    const int baseLength = std::snprintf(base, sizeof base, "%s.tmp", file.c_str());
    auto fail = [&](std::string_view what, int err) {
        if (error) *error = describe(file, what, err);
        return false;
    };
    if (baseLength <= 0 || static_cast<size_t>(baseLength) >= sizeof base) return fail("its name is too long", 0);

    const int fd = createUnique(base, temp, sizeof temp);
    if (fd < 0) {
        const int err = errno;
        return fail("cannot create a temporary file beside it", err);
    }
    auto failRemoving = [&](int err) {
        ::unlink(temp);
        return fail("writing '" + std::string(temp) + "' failed", err);
    };
    const int fault = diskFault(file.c_str());
    if (fault != 0 || !writeAll(fd, bytes) || ::fsync(fd) != 0) {
        const int err = fault != 0 ? fault : errno;
        ::close(fd);
        return failRemoving(err);
    }
    if (::close(fd) != 0) return failRemoving(errno);

    // rename never follows a link of the file's name: it replaces the link itself.
    if (std::rename(temp, file.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp);
        return fail("cannot replace it", err);
    }
    syncFolder(m_folder);
    return true;
}

// ---------------------------------------------------------------- appends

namespace {

/// why an entry of this mode is not a file to write, or nullptr for a regular file
const char* notAFileToWrite(mode_t mode) {
    if (S_ISREG(mode)) return nullptr;
    if (S_ISLNK(mode)) return "is a symbolic link, not a regular file";
    if (S_ISDIR(mode)) return "is a folder, not a file";
    if (S_ISFIFO(mode)) return "is a FIFO, not a regular file";
    if (S_ISSOCK(mode)) return "is a socket, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a regular file";
    return "is not a regular file";
}

/// The size of the file once a torn last line is cut away: the offset after its last newline.
/// -1 with errno set when it cannot be read or cut.
off_t cutTornTail(int fd, off_t size) {
    char last = '\n';
    if (size == 0) return 0;
    if (::pread(fd, &last, 1, size - 1) != 1) return -1;
    if (last == '\n') return size;
    char chunk[4096];
    off_t end = size;
    while (end > 0) {
        const off_t start = end > static_cast<off_t>(sizeof chunk) ? end - static_cast<off_t>(sizeof chunk) : 0;
        const auto length = static_cast<size_t>(end - start);
        if (::pread(fd, chunk, length, start) != static_cast<ssize_t>(length)) return -1;
        for (size_t i = length; i-- > 0;)
            if (chunk[i] == '\n') {
                end = start + static_cast<off_t>(i) + 1;
                return ::ftruncate(fd, end) == 0 ? end : -1;
            }
        end = start;
    }
    return ::ftruncate(fd, 0) == 0 ? 0 : -1;
}

// Read as well as written: a torn last line is looked for first.
int openForAppend(const std::filesystem::path& file) {
    return ::open(file.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
}

}  // namespace

LineAppender::LineAppender(const std::filesystem::path& file, size_t cap)
    : m_file(file), m_rotated(withSuffix(file, ".1")), m_cap(cap) {}

bool LineAppender::append(std::string_view lines, std::string* error) const {
    auto fail = [&](std::string_view what, int err) {
        if (error) *error = describe(m_file, what, err);
        return false;
    };
    // Look first, for a clear message; O_NOFOLLOW and the fstat below close the gap after it.
    struct stat info {};
    if (::lstat(m_file.c_str(), &info) == 0)
        if (const char* why = notAFileToWrite(info.st_mode)) return fail(why, 0);

    int fd = openForAppend(m_file);
    if (fd < 0) {
        const int err = errno;
        if (err == ELOOP) return fail(notAFileToWrite(S_IFLNK), 0);
        if (err == ENXIO) return fail(notAFileToWrite(S_IFIFO), 0);
        return fail("cannot open it", err);
    }
    struct Closer {
        int& fd;
        ~Closer() {
            if (fd >= 0) ::close(fd);
        }
    } closer{fd};
    if (::fstat(fd, &info) != 0) return fail("cannot look at it", errno);
    if (const char* why = notAFileToWrite(info.st_mode)) return fail(why, 0);

    off_t size = cutTornTail(fd, info.st_size);
    if (size < 0) return fail("cannot cut back its torn last line", errno);
    if (size > 0 && static_cast<uint64_t>(size) + lines.size() > m_cap) {
        // Rotated once: the older half stays readable as ".1", the file starts afresh.
        if (std::rename(m_file.c_str(), m_rotated.c_str()) != 0)
            return fail("cannot move it to '" + m_rotated.string() + "'", errno);
        ::close(fd);
        fd = openForAppend(m_file);
        if (fd < 0) return fail("cannot open it", errno);
        if (::fstat(fd, &info) != 0) return fail("cannot look at it", errno);
        if (const char* why = notAFileToWrite(info.st_mode)) return fail(why, 0);
        size = cutTornTail(fd, info.st_size);
        if (size < 0) return fail("cannot cut back its torn last line", errno);
    }
    const int fault = diskFault(m_file.c_str());
    if (fault != 0 || !writeAll(fd, lines)) {
        const int err = fault != 0 ? fault : errno;
        // Whole lines or none: what got in of this write goes again.
        if (::ftruncate(fd, size) != 0) return fail("a line was torn and could not be cut back", errno);
        return fail("writing failed", err);
    }
    return true;
}

// ---------------------------------------------------------------- leftovers

namespace {

bool allDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

/// ".tmp" or ".tmp.<pid>.<n>"
bool temporaryTail(std::string_view rest) {
    if (rest.substr(0, 4) != ".tmp") return false;
    rest.remove_prefix(4);
    if (rest.empty()) return true;
    return uniqueTail(rest);
}

}  // namespace

bool uniqueTail(std::string_view rest) {
    if (rest.empty() || rest[0] != '.') return false;
    rest.remove_prefix(1);
    const size_t dot = rest.find('.');
    return dot != std::string_view::npos && allDigits(rest.substr(0, dot)) && allDigits(rest.substr(dot + 1));
}

namespace {

/// whether `name` is a temporary of `file` or of a kept copy of it (`file`.v<version>[.<n>])
bool temporaryOf(std::string_view name, std::string_view file) {
    if (name.substr(0, file.size()) != file) return false;
    std::string_view rest = name.substr(file.size());
    if (temporaryTail(rest)) return true;
    if (rest.substr(0, 2) != ".v") return false;
    rest.remove_prefix(2);
    const size_t tmp = rest.find(".tmp");
    if (tmp == std::string_view::npos) return false;
    const std::string_view copy = rest.substr(0, tmp);
    const size_t dot = copy.find('.');
    const bool copyName = dot == std::string_view::npos
                              ? allDigits(copy)
                              : allDigits(copy.substr(0, dot)) && allDigits(copy.substr(dot + 1));
    return copyName && temporaryTail(rest.substr(tmp));
}

}  // namespace

std::vector<std::string> removeLeftoverTemporaries(const std::filesystem::path& folder,
                                                   const std::vector<std::string>& files) {
    std::vector<std::string> removed;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) return removed;
    for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        const std::string name = it->path().filename().string();
        const std::string_view probe = k_writeCheckName;
        bool ours = name.substr(0, probe.size()) == probe && uniqueTail(std::string_view(name).substr(probe.size()));
        for (const std::string& file : files) ours = ours || temporaryOf(name, file);
        if (!ours) continue;
        // Folders are nobody's temporaries; unlink refuses them anyway.
        struct stat info {};
        if (::lstat(it->path().c_str(), &info) != 0 || S_ISDIR(info.st_mode)) continue;
        if (::unlink(it->path().c_str()) == 0) removed.push_back(name);
    }
    std::sort(removed.begin(), removed.end());
    return removed;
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
