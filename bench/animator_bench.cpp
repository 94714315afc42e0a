// The animation slot of a busy frame: 1,000 animators, each posing a child along a looping clip,
// with a bool gate flipped now and then, and 200 sounds ending and starting again.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/object.h"

namespace {

// Measures one engine frame with 1,000 animated lanes, some of which also carry a sound source.
// The lanes share a single controller built by laneController. The benchmark fills its pointer
// lists while the scene is built, warms up for 60 frames, then times runFrame together with the
// gate flips and sound restarts that fall on some frames.
std::shared_ptr<ju::AnimatorController> laneController() {
    auto bob = std::make_shared<ju::AnimClip>();
    bob->length = 1.0f;
    bob->loop = true;
    bob->track("Model", ju::AnimProperty::LocalPosition, {{0.0f, {0, 0, 0}}, {0.5f, {0, 1, 0}}, {1.0f, {0, 0, 0}}});
    bob->track("Model", ju::AnimProperty::LocalRotation, {{0.0f, {0, 0, 0}}, {1.0f, {0, 360, 0}}});
    auto run = std::make_shared<ju::AnimClip>();
    run->length = 3.0f;
    run->track("Model", ju::AnimProperty::LocalPosition, {{0.0f, {0, 0, 0}}, {3.0f, {0, 0, 6}}});
    auto c = std::make_shared<ju::AnimatorController>();
    const int idle = c->addState("Idle", bob);
    const int pattern = c->addState("Pattern1", run);
    // The one bool drives both directions: true leaves Idle for Pattern1, false goes back.
    c->addTransition(idle, pattern).whenBool("Pattern1Gate", true);
    c->addTransition(pattern, idle).whenBool("Pattern1Gate", false);
    return c;
}

void BM_AnimateAndSound1000(benchmark::State& state) {
    ju::Engine engine;
    std::vector<ju::Animator*> animators;
    std::vector<ju::AudioSource*> sources;
    auto controller = laneController();
    ju::AudioClip& slam = engine.service<ju::AudioSystem>().makeClip("Slam", 0.2f);
    engine.registerScene("Busy", [&](ju::Scene& s) {
        for (int i = 0; i < 1000; ++i) {
            ju::Object& lane = s.createObject("Lane" + std::to_string(i));
            // Named as in the clips' tracks, which pose the child called Model.
            s.createObject("Model", &lane);
            animators.push_back(&lane.addComponent<ju::Animator>(controller));
            // Lanes 0, 5, 10 and so on up to 995 get a source, which makes 200.
            if (i % 5 == 0) sources.push_back(&lane.addComponent<ju::AudioSource>(&slam));
        }
    });
    engine.loadScene("Busy");
    engine.runFrames(60);
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        // Sets the gate on every seventh animator, 143 of them, at frames 30, 60, 90 and so on:
        // frame 30 gives 1 % 2 == 1, so the gate goes true, and frame 60 gives 2 % 2 == 0, so it
        // goes false.
        if (frame % 30 == 0)
            for (size_t i = 0; i < animators.size(); i += 7)
                animators[i]->setBool("Pattern1Gate", (frame / 30) % 2 == 1);
        if (frame % 15 == 0)
            for (ju::AudioSource* s : sources) s->play();
        engine.runFrame();
    }
    state.counters["animators"] = static_cast<double>(engine.service<ju::AnimationSystem>().count());
}
BENCHMARK(BM_AnimateAndSound1000)->Unit(benchmark::kMicrosecond);

}  // namespace
