#pragma once
// Small scene utilities of the runner mode.

#include "platform/object.h"

namespace ju::runner {

/// Puts the object of every component of type Renderer under `root` (the root included,
/// inactive objects too) on `layer`.
template <class Renderer>
void SetRendererLayerRecursive(Object& root, int layer) {
    if (root.getComponent<Renderer>()) root.setLayer(layer);
    for (Transform* child : root.transform().children()) SetRendererLayerRecursive<Renderer>(child->object(), layer);
}

}  // namespace ju::runner
