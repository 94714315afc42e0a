/*
 * Finds the camera tagged "MainCamera" by searching the loaded scenes in order and the kept scene
 * last; the first enabled match on an active object wins, and priority plays no part.
 */
#include "platform/view.h"

#include "platform/engine.h"
#include "platform/object.h"
#include "platform/scene.h"

namespace ju {

Camera* mainCamera(Engine& engine) {
    auto search = [](const Scene* scene) -> Camera* {
        if (!scene) return nullptr;
        for (const auto& object : scene->objects())
            if (object->activeInHierarchy() && object->compareTag("MainCamera"))
                if (auto* camera = object->getComponent<Camera>(); camera && camera->enabled()) return camera;
        return nullptr;
    };
    for (const auto& scene : engine.loadedScenes())
        if (Camera* camera = search(scene.get())) return camera;
    return search(engine.keptScene());
}

}  // namespace ju
