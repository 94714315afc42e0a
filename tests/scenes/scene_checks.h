#pragma once
// Checks a built scene makes of its own wiring, for every scene the game registers.

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace ju {
class Scene;
}

namespace ju::test {

/// One finding: where in the scene, and what is wrong there.
struct SceneFinding {
    std::string scene;
    std::string object;
    std::string field;  ///< the component's field, or the key of a key table
    std::string what;
    bool operator==(const SceneFinding&) const = default;
};

/// every operation a key table of the scene names that no button of the same scene is bound to
std::vector<SceneFinding> unboundKeyOperations(const Scene& scene);

/// A reference the game leaves unset on purpose, and why ("*" for scene or object: any).
struct LeftUnset {
    std::string_view scene;
    std::string_view object;
    std::string_view component;  ///< the component's class name
    std::string_view field;      ///< as findings name it: "field", "list[2]", "record.field"
    std::string_view reason;
};

/// Every reference of every component of the scene that points at nothing, as the scene's
/// builder left it (field "Class.field"), but those `leftUnset` lists. `used`, when given and
/// as long as `leftUnset`, has the entries that excused something set to true.
std::vector<SceneFinding> unsetReferences(const Scene& scene, const std::vector<LeftUnset>& leftUnset,
                                          std::vector<bool>* used = nullptr);

/// gtest's printer for findings
void PrintTo(const SceneFinding& finding, std::ostream* out);

/// one line per finding, for a failing test's message
std::string describe(const std::vector<SceneFinding>& findings);

}  // namespace ju::test
