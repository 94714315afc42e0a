#pragma once
// What the scene asks of the renderer beyond its shapes: global shader values that every
// material reads (the runner's world curve and blinking), fog and the sky. Headless runs keep
// them as data; the window reads them every frame.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "platform/math.h"

namespace ju {

class RenderSettings final : public Service {
public:
    explicit RenderSettings(Engine&) {}

    /// the id of a global shader value's name (a hash: the same name gives the same id everywhere)
    static int32_t propertyToID(std::string_view name);

    /// sets a global shader value; the first set of an id stores it, later sets allocate nothing
    void setGlobalFloat(int32_t id, float value);
    void setGlobalFloat(std::string_view name, float value) { setGlobalFloat(propertyToID(name), value); }
    /// 0 for a value never set
    float globalFloat(int32_t id) const;
    float globalFloat(std::string_view name) const { return globalFloat(propertyToID(name)); }

    /// distance fog in the fog colour (r, g, b, a in 0..1)
    bool fog = false;
    Vec4 fogColor{0.5f, 0.5f, 0.5f, 1.0f};

private:
    std::vector<std::pair<int32_t, float>> m_floats;
};

}  // namespace ju
