#include "scene_checks.h"

#include "platform/key_map.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace ju::test {

std::vector<SceneFinding> unboundKeyOperations(const Scene& scene) {
    auto bound = [&](const std::string& operation) {
        for (const auto& o : scene.objects())
            if (const Button* b = o->getComponent<Button>(); b && b->boundTo(operation)) return true;
        return false;
    };
    std::vector<SceneFinding> out;
    for (const auto& o : scene.objects())
        for (const auto& c : o->components())
            if (const auto* keys = dynamic_cast<const KeyMap*>(c.get()))
                for (const KeyMap::Binding& b : keys->bindings())
                    for (const std::string& operation : b.operations)
                        if (!bound(operation))
                            out.push_back({scene.name(), o->name(), controlKeyName(b.key),
                                           "no button of the scene is bound to \"" + operation + "\""});
    return out;
}

std::string describe(const std::vector<SceneFinding>& findings) {
    std::string text;
    for (const SceneFinding& f : findings)
        text += f.scene + " / " + f.object + " / " + f.field + ": " + f.what + "\n";
    return text;
}

}  // namespace ju::test
