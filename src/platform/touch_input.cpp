#include "platform/touch_input.h"

#include <algorithm>

namespace ju {

float TouchInput::axis(std::string_view name) const {
    if (name == "Horizontal") return m_horizontal;
    if (name == "Vertical") return m_vertical;
    return 0.0f;
}

void TouchInput::setAxis(std::string_view name, float value) {
    value = std::clamp(value, -1.0f, 1.0f);
    if (name == "Horizontal") m_horizontal = value;
    else if (name == "Vertical") m_vertical = value;
}

}  // namespace ju
