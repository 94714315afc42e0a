#pragma once
// Walks a source tree for the checks that read the code itself.

#include <algorithm>
#include <filesystem>
#include <vector>

namespace ju::test {

/// every .h and .cpp file under `folder`, in path order (so reports come out the same each run)
inline std::vector<std::filesystem::path> sourceFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const auto extension = entry.path().extension();
        if (entry.is_regular_file() && (extension == ".h" || extension == ".cpp")) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace ju::test
