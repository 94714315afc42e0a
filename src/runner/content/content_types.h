#pragma once
// The runner's classes that content may hold, taught to the asset-bundle loader with the
// checks that refuse content that cannot work (a path with no points, a segment of no length,
// a patrol without time, a theme without zones or a zone without segments).

#include <string>
#include <vector>

namespace ju {
class AssetBundleManager;
}

namespace ju::runner {

void RegisterRunnerContent(AssetBundleManager& manager);

/// every animation parameter the runner's code sets by name (content's transitions may wait on these)
const std::vector<std::string>& RunnerAnimatorParameters();

}  // namespace ju::runner
