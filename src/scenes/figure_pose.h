#pragma once
// Poses a figure's arms and legs from what the figure is doing: running, rising, coming down,
// cheering, groaning or lying after a fall; and keeps its blob shadow on the ground under it.
// A figure standing still keeps its rest pose, so a still stage is drawn once.

#include <string>

#include "platform/component.h"
#include "platform/math.h"

namespace ju {
class Object;
class Transform;
}  // namespace ju

namespace ju::scenes {

class FigurePose : public ju::ComponentOf<FigurePose> {
public:
    static constexpr const char* k_className = "FigurePose";

    ju::Object* shadow = nullptr;  ///< a root object of its own, moved under the figure
    /// bool parameters of the figure's own state machine that pose it; empty ones are never set
    std::string cheerGate;
    std::string groanGate;
    std::string fallGateFront;
    std::string fallGateBack;
    bool alwaysCheer = false;  ///< a winner on a podium

    bool isGameComponent() const override { return false; }
    void visitFields(ju::FieldVisitor& v) override;
    /// called once before the first frame: finds the limbs the scene kit built
    void onStart() override;
    /// called every frame after the animations: poses the limbs, places the shadow
    void onLateFrame() override;
    void onActivate() override;
    void onDeactivate() override;

private:
    enum class Pose { Rest, Run, Rise, Drop, Cheer, Groan, Down };
    void apply(ju::Transform* limb, const ju::Vec3& euler);
    Pose choose(const ju::Vec3& velocity) const;
    void placeShadow(const ju::Vec3& feet);
    float groundUnder(const ju::Vec3& feet);

    ju::Transform* m_armL = nullptr;
    ju::Transform* m_armR = nullptr;
    ju::Transform* m_legL = nullptr;
    ju::Transform* m_legR = nullptr;
    ju::Vec3 m_last{0.0f};
    bool m_hasLast = false;
    float m_phase = 0.0f;    ///< the run cycle (radians)
    float m_downFor = 0.0f;  ///< time in the fallen pose (s)
};

}  // namespace ju::scenes
