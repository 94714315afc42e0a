#pragma once
// A disk for one test: writes to files whose name ends with a given text fail with a given
// errno, or wait a while before they go out, while it lives (setDiskHookForTests underneath).

#include <atomic>
#include <chrono>
#include <cstring>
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

    ~TestDisk() {
        setDiskHookForTests(nullptr);
        s_current = nullptr;
    }
    TestDisk(const TestDisk&) = delete;
    TestDisk& operator=(const TestDisk&) = delete;

    /// writes the disk has seen (failed ones included)
    int writes() const { return m_writes.load(); }

    /// writes to files ending with `suffix` fail with `err` (0: none fail), each after `millis`
    TestDisk(std::string suffix, int err, int millis = 0) : m_suffix(std::move(suffix)), m_errno(err), m_millis(millis) {
        s_current = this;
        setDiskHookForTests(&hook);
    }
private:
    static int hook(const char* file) {
        TestDisk* disk = s_current;
        if (!disk) return 0;
        ++disk->m_writes;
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
};

}  // namespace ju::test
