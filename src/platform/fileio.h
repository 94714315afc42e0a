#pragma once
// Small file helpers shared by everything the game keeps on disk (preferences, the runner's
// save file, analytics) or reads from it (bundles, scenario scripts). A kept file is never
// half-written: it is replaced by writing a new one of a unique name beside it and renaming that
// over the old one; a file that cannot be read is moved aside, never deleted. Every data file is
// read through readDataFile: regular files only, and never more than its kind may hold, so a
// FIFO cannot stall the start and a huge file cannot exhaust memory. No write opens a name that
// is taken, waits on a FIFO or goes through a link, so no file outside the data folder changes.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ju {

/// Replaces `file` with `bytes`: writes a temporary of a name no other file has
/// (`file` + ".tmp." + the process id + "." + a count, made with O_CREAT|O_EXCL|O_NOFOLLOW, so a
/// link or a FIFO planted in the folder is never written through and a stale temporary of
/// another process is never in the way), flushes it to the disk, renames it over `file` and
/// flushes the folder. On failure the old file is left as it was, the temporary is removed, and
/// `error` (when given) names the file and what went wrong.
bool writeFileAtomically(const std::filesystem::path& file, std::string_view bytes, std::string* error);

/// writeFileAtomically for a file written again and again (a save during play): the names it
/// needs are made once, so a write allocates nothing unless it fails.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(const std::filesystem::path& file = {});
    const std::filesystem::path& file() const { return m_file; }
    bool write(std::string_view bytes, std::string* error) const;

private:
    std::filesystem::path m_file;
    std::string m_folder;  ///< the folder synced after the rename ("." for none)
};

/// Appends whole lines to one file (the analytics log), never more than `cap` bytes in it: the
/// line that would pass the cap first moves the file to `file` + ".1" (replacing an older one).
/// Opened with O_NOFOLLOW|O_NONBLOCK, so a link is not followed and a FIFO does not stall the
/// game; anything but a regular file is refused. A write that fails part way (a full disk) is
/// cut back, and a torn last line left by a kill is cut back to its last newline before the next
/// append, so lines are never glued together.
class LineAppender {
public:
    static constexpr size_t k_defaultCap = size_t{1} << 20;  ///< 1 MiB
    explicit LineAppender(const std::filesystem::path& file = {}, size_t cap = k_defaultCap);
    const std::filesystem::path& file() const { return m_file; }
    /// `lines` must end with a newline. False, with `error` naming the file, when nothing was added.
    bool append(std::string_view lines, std::string* error) const;

private:
    std::filesystem::path m_file;
    std::filesystem::path m_rotated;  ///< the file + ".1"
    size_t m_cap;
};

/// Called by the owner of a data folder at start, with the folder's lock held: removes what a
/// killed write of ours left behind. For each of `files` (names in `folder`): its temporaries
/// ("save.bin.tmp", "save.bin.tmp.<pid>.<n>") and those of the copies kept of it
/// ("save.bin.v12.tmp.<pid>.<n>"); and the probes of the write check. Nothing else is touched,
/// folders never. Returns the names it removed.
std::vector<std::string> removeLeftoverTemporaries(const std::filesystem::path& folder,
                                                   const std::vector<std::string>& files);

/// the name the write check's probes begin with (data_folder.h)
inline constexpr std::string_view k_writeCheckName = ".jumpup-write-check";
/// whether `tail` is ".<digits>.<digits>", the end createUniqueFile gives a name
bool uniqueTail(std::string_view tail);

/// Makes `folder`/`prefix` + "." + the process id + "." + a count as a new regular file, with
/// O_CREAT|O_EXCL|O_NOFOLLOW (never an existing name), opened for writing. The descriptor, or -1
/// with errno set; `made` gets the name.
int createUniqueFile(const std::filesystem::path& folder, std::string_view prefix, std::string& made);

/// A test's stand-in for the disk under the game's writes (atomic replaces and appends): called
/// with the file's path just before its bytes go out, on whichever thread writes them. A non-zero
/// errno it returns fails that write as a full or broken disk would (nothing of it is kept), and
/// it may sleep to play a slow disk. nullptr, the default, is the real disk.
using DiskHook = int (*)(const char* file);
void setDiskHookForTests(DiskHook hook);

/// Renames `file` to `file` + `suffix` (e.g. "prefs.json.damaged"), adding ".1", ".2", ... up to
/// ".1000" when that name is taken, so an earlier damaged copy is kept too. When all of those are
/// taken the copy gets the time it was set aside (".damaged.20261224T031500.123456Z"): no earlier
/// copy is ever replaced. Returns the new path, empty on failure (nothing was renamed then).
std::filesystem::path moveAside(const std::filesystem::path& file, std::string_view suffix);

/// What a data file holds; each kind has its own size cap (see dataFileCap).
enum class DataFileKind {
    Preferences,  ///< the preferences store
    Save,         ///< the runner's save file
    Script,       ///< a scenario script
    Bundle,       ///< an asset bundle or the bundles' manifest
};

/// the most bytes a file of that kind may hold: 4 MiB for preferences and saves (real ones are a
/// few KiB), 16 MiB for a scenario script, 64 MiB for a bundle
size_t dataFileCap(DataFileKind kind);

struct DataFileRead {
    enum class Status {
        Read,      ///< `bytes` holds the whole file
        Missing,   ///< nothing of that name (a dangling link included)
        NotAFile,  ///< a folder, FIFO, device or socket has the name: refused, nothing read from it
        TooLarge,  ///< a regular file over its kind's cap: damaged, not read
        Failed,    ///< it could not be opened or read (permissions, an I/O error)
    };
    Status status = Status::Missing;
    std::string bytes;
    /// what is wrong, to follow the file's name in a message ("is a FIFO, not a regular file");
    /// empty when read
    std::string problem;
    bool ok() const { return status == Status::Read; }
};

/// Reads a data file whole, checking first that it is a regular file (a symbolic link is followed)
/// and that it fits its kind's cap. Never blocks on a FIFO and never reads from a device.
DataFileRead readDataFile(const std::filesystem::path& file, DataFileKind kind);

/// readDataFile of a bundle-sized file, for tools and tests: the bytes, or nothing when it is not
/// a regular file that could be read whole
std::optional<std::string> readWholeFile(const std::filesystem::path& file);

/// `file` with `suffix` appended to its last component ("a/prefs.json" + ".tmp" = "a/prefs.json.tmp").
std::filesystem::path withSuffix(const std::filesystem::path& file, std::string_view suffix);

}  // namespace ju
