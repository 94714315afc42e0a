/*
 * Starts sequences on one kept object, found again by its name and created in the active scene on
 * first use, so that they do not depend on the screen that asked for them.
 */
#include "runner/run/sequence_runner.h"

#include "platform/engine.h"
#include "platform/object.h"
#include "platform/scene.h"

namespace ju::runner {

SequenceHandle SequenceRunner::StartStaticSequence(Engine& engine, Sequence sequence) {
    SequenceRunner* runner = nullptr;
    if (Scene* kept = engine.keptScene())
        if (Object* object = kept->find(k_className)) runner = object->getComponent<SequenceRunner>();
    if (!runner) {
        Scene* scene = engine.activeScene();
        // A scene is needed only to create the runner; once kept, it is found without one.
        if (!scene) {
            engine.log().error("SequenceRunner: no scene is loaded, so the sequence cannot start");
            return {};
        }
        Object& object = scene->createObject(k_className);
        runner = &object.addComponent<SequenceRunner>();
        engine.keepAlive(object);
    }
    return runner->startSequence("StaticSequence", std::move(sequence));
}

}  // namespace ju::runner
