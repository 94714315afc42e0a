/*
 * Queues whole-file saves by slot id and writes them on one background thread, or at once when no
 * thread was started. With the thread, write() copies the bytes into the slot and notes its id in
 * m_frame, endFrame() or finish() moves those ids to m_queue, and run() takes them from the front.
 * Outcomes wait in the slot until deliver() passes them to the callbacks on the calling thread.
 * m_mutex guards the queues and slot flags but is released during disk writes and callbacks.
 */
#include "platform/file_writer.h"

#include <utility>

namespace ju {

FileWriter::~FileWriter() {
    if (!m_thread.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Saves of a frame that never reached endFrame() still get written.
        m_queue.insert(m_queue.end(), m_frame.begin(), m_frame.end());
        m_frame.clear();
        m_stop = true;
    }
    m_wake.notify_one();
    m_thread.join();  // the writer empties the queue before it stops
}

void FileWriter::startThread() {
#ifndef __EMSCRIPTEN__
    if (m_threaded) return;
    m_frame.reserve(8);
    m_queue.reserve(8);
    m_threaded = true;
    m_thread = std::thread([this] { run(); });
#endif
}

int FileWriter::open(const std::filesystem::path& file, Callback done) {
    auto slot = std::make_unique<Slot>();
    slot->file = AtomicFileWriter(file);
    slot->done = std::move(done);
    std::lock_guard<std::mutex> lock(m_mutex);
    // Ids are indexes and slots are never erased, so an id stays good. The unique_ptr keeps each
    // Slot in place when the vector grows, as run() holds a reference to one while unlocked.
    m_slots.push_back(std::move(slot));
    return static_cast<int>(m_slots.size()) - 1;
}

void FileWriter::close(int slot) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_slots[static_cast<size_t>(slot)]->done = nullptr;
}

bool FileWriter::write(int id, std::string_view bytes) {
    Slot& slot = *m_slots[static_cast<size_t>(id)];
    if (!m_threaded) {
        WriteOutcome outcome;
        outcome.ok = slot.file.write(bytes, &outcome.error);
        if (slot.done) slot.done(outcome);
        return outcome.ok;
    }
    // The copy reuses the buffer the writer handed back, so a save in play allocates nothing.
    std::lock_guard<std::mutex> lock(m_mutex);
    slot.pending.assign(bytes.data(), bytes.size());
    slot.hasPending = true;
    // Saving "a" then "b" before the writer takes the slot leaves one id queued and only "b"
    // pending.
    if (!slot.queued) {
        slot.queued = true;
        m_frame.push_back(id);
    }
    return true;
}

void FileWriter::endFrame() {
    if (!m_threaded) return;
    deliver();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_frame.empty()) return;
        m_queue.insert(m_queue.end(), m_frame.begin(), m_frame.end());
        m_frame.clear();
    }
    m_wake.notify_one();
}

void FileWriter::finish() {
    if (!m_threaded) return;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_queue.insert(m_queue.end(), m_frame.begin(), m_frame.end());
        m_frame.clear();
        m_wake.notify_one();
        // An empty queue is not enough: the last id leaves it before its file is written, hence
        // m_busy.
        m_idle.wait(lock, [this] { return m_queue.empty() && !m_busy; });
    }
    deliver();
}

void FileWriter::deliver() {
    for (size_t i = 0; i < m_slots.size(); ++i) {
        WriteOutcome outcome;
        Callback* done = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            Slot& slot = *m_slots[i];
            if (!slot.hasOutcome) continue;
            slot.hasOutcome = false;
            outcome = std::move(slot.outcome);
            slot.outcome = WriteOutcome{};
            done = slot.done ? &slot.done : nullptr;
        }
        // Outside the lock: a callback may save again.
        if (done) (*done)(outcome);
    }
}

void FileWriter::run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
        if (m_queue.empty()) return;  // stopping, and nothing left
        const int id = m_queue.front();
        m_queue.erase(m_queue.begin());
        Slot& slot = *m_slots[static_cast<size_t>(id)];
        // Cleared before the write starts, so a save arriving meanwhile queues the slot again.
        slot.queued = false;
        slot.hasPending = false;
        // After the swap the writer alone uses `writing`, so it can write unlocked while write()
        // refills `pending`.
        std::swap(slot.pending, slot.writing);
        m_busy = true;
        lock.unlock();

        std::string error;
        const bool ok = slot.file.write(slot.writing, &error);

        lock.lock();
        m_busy = false;
        // A failure stays until delivered, though a later write of the file went well: the log
        // hears of every failure, as it did when saves were written in the frame.
        if (!slot.hasOutcome || slot.outcome.ok) {
            // Two failures before a delivery keep the first one's error.
            slot.outcome.ok = ok;
            slot.outcome.error = std::move(error);
        }
        slot.hasOutcome = true;
        if (m_queue.empty()) m_idle.notify_all();
    }
}

}  // namespace ju
