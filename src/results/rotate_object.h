#pragma once
// Spins a stage prop at a constant rate, however long the frames are.

#include "platform/component.h"
#include "platform/math.h"

namespace ju {
class Transform;
}

namespace ju::results {

class RotateObject : public ju::ComponentOf<RotateObject> {
public:
    static constexpr const char* k_className = "RotateObject";

    ju::Transform* tr = nullptr;              ///< its own object's transform, taken at the start
    float rotationSpeed = 20.0f;              ///< degrees/s
    ju::Vec3 rotationAxis{0.0f, 1.0f, 0.0f};  ///< in the object's own space

    void visitFields(ju::FieldVisitor& v) override;
    /// called once, before the first frame: takes its own transform
    void onStart() override;
    /// called every frame: turns by axis × speed × the frame's game time
    void onFrame() override;
};

}  // namespace ju::results
