#pragma once
// A disk for one test: writes to files whose name ends with a given text fail with a given
// errno, wait a while before they go out, or wait until the test lets them, while it lives
// (setDiskHookForTests underneath).

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "platform/fileio.h"

namespace ju::test {

class TestDisk {
public:
    /// writes to files ending with `suffix` fail with `err`
    static TestDisk failing(std::string suffix, int err) { return TestDisk(std::move(suffix), err, 0); }
    /// every write waits `millis` (real time) before its bytes go out
    static TestDisk slow(int millis) { return TestDisk("", 0, millis); }

    /// Holds every write until release() (or 10 s have passed: timedOut() then), as a disk that
    /// has stopped answering.
    void hold() {
        std::lock_guard<std::mutex> lock(m_gate);
        m_held = true;
    }
    void release() {
        {
            std::lock_guard<std::mutex> lock(m_gate);
            m_held = false;
        }
        m_opened.notify_all();
    }
    bool timedOut() const { return m_timedOut.load(); }
    /// waits (at most 10 s) until the disk has seen `count` writes
    bool waitForWrites(int count) {
        std::unique_lock<std::mutex> lock(m_gate);
        return m_entered.wait_for(lock, std::chrono::seconds(10), [&] { return m_writes.load() >= count; });
    }

    ~TestDisk() {
        setDiskHookForTests(nullptr);
        s_current = nullptr;
    }
    TestDisk(const TestDisk&) = delete;
    TestDisk& operator=(const TestDisk&) = delete;

    /// writes the disk has seen (failed ones included)
    int writes() const { return m_writes.load(); }

    /// writes to files ending with `suffix` fail with `err` (0: none fail), each after `millis`
    TestDisk(std::string suffix, int err, int millis = 0)
        : m_suffix(std::move(suffix)), m_errno(err), m_millis(millis) {
        s_current = this;
        setDiskHookForTests(&hook);
    }

private:
    static int hook(const char* file) {
        TestDisk* disk = s_current;
        if (!disk) return 0;
        {
            std::unique_lock<std::mutex> lock(disk->m_gate);
            ++disk->m_writes;
            disk->m_entered.notify_all();
            if (!disk->m_opened.wait_for(lock, std::chrono::seconds(10), [disk] { return !disk->m_held; })) {
                disk->m_timedOut = true;
                disk->m_held = false;  // once is enough to tell; the rest of the test runs on
            }
        }
        if (disk->m_millis > 0) std::this_thread::sleep_for(std::chrono::milliseconds(disk->m_millis));
        const size_t length = std::strlen(file);
        const std::string& suffix = disk->m_suffix;
        if (disk->m_errno == 0 || length < suffix.size()) return 0;
        return std::strcmp(file + length - suffix.size(), suffix.c_str()) == 0 ? disk->m_errno : 0;
    }
    static inline std::atomic<TestDisk*> s_current{nullptr};
    std::string m_suffix;
    int m_errno;
    int m_millis;
    std::atomic<int> m_writes{0};
    std::mutex m_gate;
    std::condition_variable m_opened;
    std::condition_variable m_entered;
    bool m_held = false;
    std::atomic<bool> m_timedOut{false};
};

}  // namespace ju::test
