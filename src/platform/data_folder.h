#pragma once
// Where the game keeps its files (preferences, analytics, the runner's save).

#include <filesystem>
#include <optional>
#include <string>

namespace ju {

/// Called by the app at start-up: `--data-dir DIR` when given, else $XDG_DATA_HOME/jumpup when
/// that is set to an absolute path, else $HOME/.local/share/jumpup, else "jumpup-data" in the
/// working folder (a machine with no home at all).
std::filesystem::path resolveDataFolder(const std::optional<std::filesystem::path>& cliDir);

/// Creates `folder` (and its parents) when missing. False, with `error` naming the folder and the
/// reason, when it cannot be made or something that is not a folder stands there.
bool ensureFolder(const std::filesystem::path& folder, std::string* error);

/// Called by the tools before they play (`jumpup sim`, `jumpup save`): true when a file can be
/// made and a block written in `folder` (a small probe file of a new unique name,
/// ".jumpup-write-check.<pid>.<n>", removed again; no existing file is touched). False, with
/// `error` naming the folder and the reason, for a read-only folder or a full disk.
bool folderIsWritable(const std::filesystem::path& folder, std::string* error);

/// One game per data folder: an advisory lock (flock) on ".jumpup-lock" in it, held while this
/// lives. A second game on the same folder finds it taken and must not write there; the lock goes
/// with the process, so a killed game never leaves the folder locked.
class DataFolderLock {
public:
    static constexpr const char* k_fileName = ".jumpup-lock";
    enum class Result {
        Owned,   ///< this game owns the folder now
        InUse,   ///< another game holds it
        Failed,  ///< no lock could be taken (a read-only folder, something not a file in its name)
    };
    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    /// Takes the lock of `folder` (the lock file opened with O_NOFOLLOW, made when missing).
    /// Anything but Owned comes with `error` naming the folder or the lock file and why.
    Result acquire(const std::filesystem::path& folder, std::string* error);
    /// lets the folder go (a later game may own it)
    void release();
    bool owned() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

/// A fresh empty folder under the system's temporary folder ("<prefix>-XXXXXX"), removed with
/// everything in it when this goes: a run that must start from nothing (a scripted play, a
/// benchmark) uses one. path() is empty when the folder could not be made.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& prefix);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

}  // namespace ju
