#pragma once
// The icon of one running power-up during a run: its picture and a bar that empties over the
// power-up's life. The run state makes one per running power-up.

#include "platform/component.h"

namespace ju {
class Image;
class Slider;
}  // namespace ju

namespace ju::runner {

class Consumable;

class PowerupIcon : public ComponentOf<PowerupIcon> {
public:
    static constexpr const char* k_className = "PowerupIcon";
    /// the running power-up; set by whoever makes the icon
    Consumable* linkedConsumable = nullptr;
    Image* icon = nullptr;
    Slider* slider = nullptr;

    void visitFields(FieldVisitor& v) override;
    /// called by the engine on the icon's first frame: takes the power-up's picture
    void onStart() override;
    /// called by the loop every frame: the bar shows the share of the power-up's time left
    void onFrame() override;
};

}  // namespace ju::runner
