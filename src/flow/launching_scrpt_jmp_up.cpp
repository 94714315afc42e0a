/*
 * Runs the launch scene as one coroutine begun by onStart: each wait suspends it between steps, so
 * the fade window gets a full second before the menu load is requested.
 */
#include "flow/launching_scrpt_jmp_up.h"

#include "platform/engine.h"
#include "platform/field.h"
#include "platform/object.h"

namespace ju::flow {

void LaunchingScrptJmpUp::visitFields(FieldVisitor& v) { JU_FIELD(v, FadOutWindowPass); }

void LaunchingScrptJmpUp::onStart() { startSequence("FadingOutSlowerFunction", FadingOutSlowerFunction()); }

Sequence LaunchingScrptJmpUp::FadingOutSlowerFunction() {
    co_await wait(1.0);
    FadOutWindowPass->setActive(true);
    co_await wait(1.0);
    engine().loadSceneAsync("MainMenu");
}

}  // namespace ju::flow
