#pragma once
// The launch scene's component: a short fade, then the main menu.

#include "platform/component.h"
#include "platform/sequence.h"

namespace ju {
class Object;
}

namespace ju::flow {

class LaunchingScrptJmpUp : public ju::ComponentOf<LaunchingScrptJmpUp> {
public:
    static constexpr const char* k_className = "LaunchingScrptJmpUp";

    /// the fade-out window, shown one second after launch
    ju::Object* FadOutWindowPass = nullptr;

    void visitFields(ju::FieldVisitor& v) override;
    /// called by the engine on the launch scene's first frame
    void onStart() override;

private:
    /// one second of the splash, one of the fade window, then the background load of "MainMenu"
    ju::Sequence FadingOutSlowerFunction();
};

}  // namespace ju::flow
