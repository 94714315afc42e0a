/*
 * Runs a timed sequence at launch that shows the fade window halfway and then loads the menu. The
 * waits suspend the sequence, not the frame, and the window must be assigned in the scene.
 */
#include "flow/launching_scrpt_jmp_up.h"

#include "platform/engine.h"
#include "platform/field.h"
#include "platform/object.h"

namespace ju::flow {

void LaunchingScrptJmpUp::visitFields(FieldVisitor& v) { visit(v, "FadOutWindowPass", FadOutWindowPass); }

void LaunchingScrptJmpUp::onStart() { startSequence("FadingOutSlowerFunction", FadingOutSlowerFunction()); }

Sequence LaunchingScrptJmpUp::FadingOutSlowerFunction() {
    co_await wait(1.0);
    FadOutWindowPass->setActive(true);
    co_await wait(1.0);
    engine().loadSceneAsync("MainMenu");
}

}  // namespace ju::flow
