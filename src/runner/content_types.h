#pragma once
// The runner's classes that content may hold, taught to the asset-bundle loader with the
// checks that refuse content that cannot work (a path with no points, a segment of no length,
// a patrol without time, a theme without zones or a zone without segments).

namespace ju {
class AssetBundleManager;
}

namespace ju::runner {

void RegisterRunnerContent(AssetBundleManager& manager);

}  // namespace ju::runner
