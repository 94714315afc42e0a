#pragma once
// Loads the character and theme catalogues from the asset bundles shipped with the game.

#include "platform/sequence.h"

namespace ju {
class Engine;
class AssetBundleManager;
}  // namespace ju

namespace ju::runner {

class AssetBundlesDatabaseHandler {
public:
    /// Starts the catalogue load on the runner mode's shared sequence runner: the bundle folder is
    /// the streaming assets + "/AssetBundles/" + platform + "/"; bundles named "characters/..."
    /// fill the character catalogue, then "themes/..." the theme catalogue.
    static void Load(Engine& engine);
    /// the load itself, as one sequence
    static Sequence LoadSequence(Engine& engine);
    /// teaches the manager the component types the runner's bundles hold
    static void RegisterComponents(AssetBundleManager& manager);
};

}  // namespace ju::runner
