#include "platform/data_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#include "platform/fileio.h"

namespace ju {

namespace {

// An empty variable counts as unset; otherwise an empty HOME would yield the relative path
// ".local/share/jumpup".
std::optional<std::filesystem::path> envPath(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    return std::filesystem::path(value);
}

}  // namespace

std::filesystem::path resolveDataFolder(const std::optional<std::filesystem::path>& cliDir) {
    if (cliDir && !cliDir->empty()) return *cliDir;
    // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    if (const auto xdg = envPath("XDG_DATA_HOME"); xdg && xdg->is_absolute()) return *xdg / "jumpup";
    if (const auto home = envPath("HOME")) return *home / ".local" / "share" / "jumpup";
    return "jumpup-data";
}

bool ensureFolder(const std::filesystem::path& folder, std::string* error) {
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) return true;
    std::filesystem::create_directories(folder, ec);
    // create_directories clears ec on success, so an error left by the first check does not count
    // here.
    if (!ec && std::filesystem::is_directory(folder, ec)) return true;
    if (error) {
        *error = "cannot make the data folder '" + folder.string() + "'";
        *error += ec ? ": " + ec.message() : std::string(": something else is in its place");
    }
    return false;
}

bool folderIsWritable(const std::filesystem::path& folder, std::string* error) {
    std::string probe;
    auto fail = [&](int err) {
        if (!probe.empty()) ::unlink(probe.c_str());
        if (error) *error = "the data folder '" + folder.string() + "' cannot be written: " + std::strerror(err);
        return false;
    };
    // A name of its own, made new: a file of the user's, or a link planted there, is never touched.
    const int fd = createUniqueFile(folder, k_writeCheckName, probe);
    if (fd < 0) return fail(errno);
    // A block's worth, so a full disk says so here rather than at the first save.
    const std::string bytes(4096, 'j');
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int err = n < 0 ? errno : ENOSPC;
            ::close(fd);
            return fail(err);
        }
        written += static_cast<size_t>(n);
    }
    // No fsync: the game thread never waits on one. The file systems a game's data lives on
    // (ext4, f2fs, tmpfs) reserve the blocks at write(), so a full disk fails above already.
    if (::close(fd) != 0) return fail(errno);
    ::unlink(probe.c_str());
    return true;
}

DataFolderLock::~DataFolderLock() { release(); }

void DataFolderLock::release() {
    // The file stays: removing it would let a third game lock a new file while a second still
    // holds the old one.
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

DataFolderLock::Result DataFolderLock::acquire(const std::filesystem::path& folder, std::string* error) {
    release();
    const std::filesystem::path file = folder / k_fileName;
    auto fail = [&](Result result, const std::string& why) {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
        if (error) *error = why;
        return result;
    };
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0)
        return fail(Result::Failed, "cannot open the lock file '" + file.string() + "': " + std::strerror(errno));
    m_fd = fd;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return fail(Result::Failed, "the lock file '" + file.string() + "' is not a regular file");
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK)
            return fail(Result::InUse, "the data folder '" + folder.string() + "' is in use by another game");
        return fail(Result::Failed, "cannot lock '" + file.string() + "': " + std::strerror(errno));
    }
    return Result::Owned;
}

ScratchFolder::ScratchFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp replaces the six X's in the string's own buffer. On failure m_path stays empty and
    // the destructor removes nothing.
    if (::mkdtemp(pattern.data())) m_path = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
}

}  // namespace ju
