#pragma once
// The runner mode's shared sequence runner: sequences that belong to no screen (the catalogue
// load) run on one object kept across scene loads.

#include "platform/component.h"
#include "platform/sequence.h"

namespace ju::runner {

class SequenceRunner : public ComponentOf<SequenceRunner> {
public:
    static constexpr const char* k_className = "SequenceRunner";

    /// On first use makes an object named "SequenceRunner" that survives scene loads and gives it
    /// this component; then starts the sequence on it. Needs a loaded scene: without one it logs
    /// an error and starts nothing (the handle reports not running).
    static SequenceHandle StartStaticSequence(Engine& engine, Sequence sequence);
};

}  // namespace ju::runner
