#pragma once
// Checks a built scene makes of its own wiring, for every scene the game registers.

#include <string>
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

/// one line per finding, for a failing test's message
std::string describe(const std::vector<SceneFinding>& findings);

}  // namespace ju::test
