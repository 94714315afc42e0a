#include "platform/fileio.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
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
void syncFolder(const std::filesystem::path& folder) {
    const std::string name = folder.empty() ? std::string(".") : folder.string();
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
    const std::filesystem::path temp = withSuffix(file, ".tmp");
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
    syncFolder(file.parent_path());
    return true;
}

std::filesystem::path moveAside(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path target = withSuffix(file, suffix);
    // Bounded so a folder full of old copies cannot stall start-up.
    for (int n = 1; n <= 1000; ++n) {
        std::error_code ec;
        // symlink_status so a dangling link of that name still counts as taken
        if (!std::filesystem::exists(std::filesystem::symlink_status(target, ec))) {
            std::filesystem::rename(file, target, ec);
            return ec ? std::filesystem::path() : target;
        }
        target = withSuffix(file, std::string(suffix) + "." + std::to_string(n));
    }
    return {};
}

std::optional<std::string> readWholeFile(const std::filesystem::path& file) {
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (!in) return std::nullopt;
    std::string bytes;
    char buffer[8192];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0) bytes.append(buffer, got);
    // A folder opens fine on Linux and fails on the first read.
    const bool failed = std::ferror(in) != 0;
    std::fclose(in);
    if (failed) return std::nullopt;
    return bytes;
}

}  // namespace ju
