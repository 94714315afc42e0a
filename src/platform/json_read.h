#pragma once
// The one JSON reader of the game's files (bundles, the manifest, the preferences). It builds
// the tree itself, so that a hostile file cannot make it build more than the file asks for:
// containers nest at most `maxDepth` deep (a file of 64 MiB of "[" is refused within its first
// few hundred bytes instead of building 64 million arrays), and a key given twice in one object
// is refused rather than silently taking the last value. What is built stays within a small
// multiple of the text: each value costs its own node and nothing more.

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace ju {

struct JsonRead {
    nlohmann::json value;
    /// what is wrong, to follow the file's name in a message ("gives the key 'assets' twice in
    /// one object"); empty when the text was read
    std::string problem;
    bool ok() const { return problem.empty(); }
};

/// arrays and objects nested deeper than this refuse the text: room for a bundle's 64 levels of
/// children (two JSON levels each) and their components' fields
inline constexpr int k_MaxJsonDepth = 256;

/// Reads a whole JSON text (nothing but white space may follow the value).
JsonRead readJson(std::string_view text, int maxDepth = k_MaxJsonDepth);

}  // namespace ju
