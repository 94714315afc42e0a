#pragma once
// Brings an image in from clear to its own colour over a time when its object is switched on:
// the launch's fade to black, which eases rather than cuts.

#include "platform/component.h"
#include "platform/math.h"

namespace ju::scenes {

class FadeIn : public ju::ComponentOf<FadeIn> {
public:
    static constexpr const char* k_className = "FadeIn";

    float duration = 1.0f;  ///< from clear to the full colour (s)

    bool isGameComponent() const override { return false; }
    void visitFields(ju::FieldVisitor& v) override;
    /// called when the object is switched on: starts clear
    void onActivate() override;
    /// called every frame: the colour's opacity follows the time since it was switched on
    void onFrame() override;

private:
    ju::Vec4 m_colour{0.0f};
    bool m_known = false;
    float m_elapsed = 0.0f;
};

}  // namespace ju::scenes
