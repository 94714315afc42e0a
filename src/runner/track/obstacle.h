#pragma once
// Track obstacles. The kinds matter to the missions (only an obstacle that spans every lane
// counts as a barrier jumped); spawning along a segment and impacts join them with the track.

#include <memory>
#include <string>

#include "platform/component.h"

namespace ju::runner {

/// Base of the obstacle kinds.
class Obstacle : public Component {
public:
    /// sound played when the runner hits the obstacle (clip name)
    std::string impactedSound;

    void visitFields(FieldVisitor& v) override;
};

/// An obstacle wide enough to block every lane from the path line: a barrier to jump over.
class AllLaneObstacle final : public Obstacle {
public:
    static constexpr const char* k_className = "AllLaneObstacle";
    std::string_view className() const override { return k_className; }
    std::unique_ptr<Component> clone() const override { return std::make_unique<AllLaneObstacle>(*this); }
};

}  // namespace ju::runner
