/*
 * Names a directory under the system's temporary path after the running test and the process id,
 * so that different tests and parallel processes do not collide. The constructor clears and
 * creates it, the destructor deletes it, and the two free functions fill it with files.
 */
#pragma once
// A fresh empty folder for one test, removed with everything in it when the test ends.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace ju::test {

class TempFolder {
public:
    TempFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "jumpup_";
        if (info) name += std::string(info->test_suite_name()) + "_" + info->name();
        // Parameterized tests have slashes in their names, which would otherwise turn into nested
        // folders.
        for (char& c : name)
            if (c == '/') c = '_';
        m_path = std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder() {
        // The overload taking an error code reports failure without throwing, which would end the
        // process from a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    // A copy would delete the folder while the other object still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(std::string_view name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

// Replaces existing content; binary mode keeps line endings as given. The temporary stream closes
// at the end of the statement, so the text can be read back on return.
inline void writeText(const std::filesystem::path& file, std::string_view text) {
    std::ofstream(file, std::ios::binary) << text;
}

/// writeText, making the file's folders first
inline void writeTextInTree(const std::filesystem::path& file, std::string_view text) {
    std::filesystem::create_directories(file.parent_path());
    writeText(file, text);
}

}  // namespace ju::test
