#pragma once
// The game's kept files (the preferences, the runner's save) written off the game thread. A
// frame that saves hands its bytes over and goes on; one writer thread replaces the files with
// the same atomic write as ever (a new file, flushed, renamed over the old one, the folder
// flushed), so the game thread never waits on the disk inside a frame.
//
// - Each file has a slot. Saves of one file made before the writer takes them (all of one frame,
//   at least) are one write of the latest bytes; files are written in the order their saves came.
// - The engine hands a frame's saves over at the end of the frame, delivers what became of them
//   (a failure reaches its owner's callback, on the game thread, which logs it) and waits for the
//   writer at a scene change and at quit.
// - Without a thread (the default, tools and tests; the browser, which has no threads and keeps
//   its files in memory) a save is written at once and its outcome delivered before write returns.

#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/fileio.h"

namespace ju {

/// what became of one write
struct WriteOutcome {
    bool ok = true;
    std::string error;  ///< names the file and what went wrong; empty when ok
};

class FileWriter {
public:
    /// called on the game thread with the outcome of each write of a slot's file
    using Callback = std::function<void(const WriteOutcome&)>;

    FileWriter() = default;
    /// waits for every write handed over; callbacks are not called any more
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    /// Called by the host at start-up (the window, `jumpup sim`, the bots): writes go to a
    /// thread of their own from now on. Does nothing where there are no threads.
    void startThread();
    bool threaded() const { return m_threaded; }

    /// Called once by each owner of a kept file: its slot, whose outcomes go to `done`.
    int open(const std::filesystem::path& file, Callback done);
    /// Called by an owner about to go: its callback is never called again.
    void close(int slot);

    /// Hands over the whole new contents of the slot's file. Without a thread the file is written
    /// now, `done` has been called, and the result is whether it was written; with one, true
    /// (the outcome comes at a later frame).
    bool write(int slot, std::string_view bytes);

    /// Called by the engine at the end of each frame: delivers the outcomes of finished writes,
    /// then lets the writer take this frame's.
    void endFrame();
    /// Called by the engine at a scene change and at quit: hands everything over, waits until
    /// it is on the disk (or failed), and delivers the outcomes.
    void finish();

private:
    struct Slot {
        AtomicFileWriter file;
        Callback done;
        std::string pending;  ///< the newest bytes handed over and not yet taken (game thread side)
        std::string writing;  ///< the bytes being written (writer side)
        bool hasPending = false;
        bool queued = false;  ///< in m_queue (or in the frame's list) waiting for the writer
        bool hasOutcome = false;
        WriteOutcome outcome;  ///< the latest finished write's, until delivered
    };

    void deliver();
    void run();

    std::vector<std::unique_ptr<Slot>> m_slots;
    bool m_threaded = false;

    // Shared with the writer thread under m_mutex.
    std::mutex m_mutex;
    std::condition_variable m_wake;  ///< the writer: work was handed over, or stop
    std::condition_variable m_idle;  ///< finish(): the writer has nothing left
    std::vector<int> m_frame;        ///< slots saved this frame, not yet handed over (game thread)
    std::vector<int> m_queue;        ///< slots handed over, in order
    bool m_busy = false;             ///< the writer is writing a slot now
    bool m_stop = false;
    std::thread m_thread;
};

}  // namespace ju
