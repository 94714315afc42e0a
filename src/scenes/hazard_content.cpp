// The level hazards of the contest stage. Each lane has a set of holes whose plugs rise out of
// the floor and sink back, and a floor plate that can slide across, slide along or shake; the
// hazard component switches one of them on by the level. The user's plugs and plate are solid:
// the character meets them where it steers. They stay clear of the straight line from the
// start mark over the stair, so a jump is scored by the gates as on a plain level: beside the
// line only, or past the start of the finish volume, where the try is already decided.

#include <string>
#include <vector>

#include "hazards/level_two_actions.h"
#include "scenes/contest_overlays.h"
#include "scenes/scene_kit.h"
#include "scenes/top_down_layout.h"

using namespace ju::results;
using namespace ju::hazards;

namespace ju::scenes {

using namespace stage;

namespace {

constexpr AnimProperty k_pos = AnimProperty::LocalPosition;
constexpr Vec4 k_holeMouth{0.12f, 0.12f, 0.14f, 1.0f};
constexpr Vec4 k_plug{0.55f, 0.30f, 0.60f, 1.0f};
constexpr Vec4 k_plate{0.22f, 0.62f, 0.72f, 1.0f};
constexpr Vec4 k_plateStripe{0.95f, 0.85f, 0.25f, 1.0f};
/// The plate's look rides over the floor while the plate moves and hides under it at rest: its
/// underside stays clear of the floor's top even at the shake's deepest dip (0.03).
constexpr float k_lookShownY = 0.105f;
constexpr float k_lookHiddenY = -1.0f;

/// where the holes sit, relative to the lane's start mark (x across, z along the lane)
constexpr Vec2 k_holes[] = {{-1.3f, -2.5f}, {1.3f, -0.6f}, {0.0f, 7.0f}, {-1.2f, 11.0f}, {1.2f, 15.0f}};
constexpr int k_holeCount = static_cast<int>(sizeof k_holes / sizeof k_holes[0]);
/// a plug's size (units): it sticks out 0.3 when up, which the character cannot step onto
constexpr Vec3 k_plugSize{1.0f, 0.6f, 1.0f};
constexpr float k_plugDownY = -0.32f;  ///< centre height when sunk: the top just under the floor
constexpr float k_plugUpY = 0.0f;      ///< centre height when up

/// The floor plate of a lane lies on the lane's floor, its top flush with it, a little smaller
/// than the lane so that sliding keeps it between the walls.
constexpr Vec3 k_plateSize{k_laneWidth - 1.0f, 0.1f, (k_laneEndZ - k_laneStartZ) - 2.0f};
constexpr float k_slideAcross = 0.45f;  ///< left-right travel each way (units)
constexpr float k_slideAlong = 0.5f;    ///< front-back travel each way (units)

std::string holeName(const char* lane, int i) { return std::string(lane) + "Hole" + std::to_string(i + 1); }

Vec3 plugAt(float laneX, int i, float y) { return {laneX + k_holes[i].x, y, k_startMark.z + k_holes[i].y}; }

/// Up and down over one period (s); every other plug runs half a period later.
std::shared_ptr<AnimClip> holeCycle(const std::string& name, const char* lane, float laneX, float period) {
    auto c = clip(name, period, true, {});
    for (int i = 0; i < k_holeCount; ++i) {
        const Vec3 down = plugAt(laneX, i, k_plugDownY);
        const Vec3 up = plugAt(laneX, i, k_plugUpY);
        std::vector<Vec3Key> keys = {
            {0.0f, down}, {period * 0.3f, up}, {period * 0.5f, up}, {period * 0.8f, down}, {period, down}};
        if (i % 2 == 1) {
            // the same shape, half a period on
            keys = {{0.0f, up}, {period * 0.3f, down}, {period * 0.5f, down}, {period * 0.8f, up}, {period, up}};
        }
        c->tracks.push_back(track(holeName(lane, i), k_pos, std::move(keys)));
    }
    return c;
}

std::shared_ptr<AnimClip> holesAtRest(const char* lane, float laneX) {
    auto c = clip(std::string(lane) + "HolesRest", 0.0f, false, {});
    for (int i = 0; i < k_holeCount; ++i)
        c->tracks.push_back(track(holeName(lane, i), k_pos, {{0.0f, plugAt(laneX, i, k_plugDownY)}}));
    return c;
}

/// One lane's holes: a dark mouth on the floor over a plug that rises through it.
Object& buildHoles(Kit& kit, const char* objectName, const char* lane, float laneX, bool solid, const char* slow,
                   const char* fast) {
    Object& set = kit.object(objectName);
    for (int i = 0; i < k_holeCount; ++i) {
        kit.shape(std::string(lane) + "HoleMouth" + std::to_string(i + 1), &set, ShapeKind::Box,
                  plugAt(laneX, i, 0.022f), {k_plugSize.x + 0.2f, 0.01f, k_plugSize.z + 0.2f}, k_holeMouth);
        Object& plug =
            kit.shape(holeName(lane, i), &set, ShapeKind::Box, plugAt(laneX, i, k_plugDownY), k_plugSize, k_plug);
        if (solid) plug.addComponent<BoxCollider>().size = k_plugSize;
    }
    set.addComponent<Animator>(gatedController(
        holesAtRest(lane, laneX), {{slow, holeCycle(std::string(lane) + "HolesSlow", lane, laneX, 4.0f)},
                                   {fast, holeCycle(std::string(lane) + "HolesFast", lane, laneX, 1.6f)}}));
    return set;
}

const char* const k_plates[] = {"UserFloorPlate", "RivalFloorPlate"};
constexpr float k_plateX[] = {k_userLaneX, k_rivalLaneX};
constexpr float k_plateZ = (k_laneStartZ + k_laneEndZ) * 0.5f;
constexpr float k_plateY = -k_plateSize.y * 0.5f;

/// both plates moved by the same offsets: one track each, keyed at the given times
std::shared_ptr<AnimClip> plateMotion(const std::string& name, float length, bool loop,
                                      const std::vector<std::pair<float, Vec3>>& offsets) {
    auto c = clip(name, length, loop, {});
    for (int lane = 0; lane < 2; ++lane) {
        const Vec3 rest{k_plateX[lane], k_plateY, k_plateZ};
        std::vector<Vec3Key> keys;
        for (const auto& [t, offset] : offsets) keys.push_back({t, rest + offset});
        c->tracks.push_back(track(k_plates[lane], k_pos, std::move(keys)));
        c->tracks.push_back(track(std::string(k_plates[lane]) + "/" + k_plates[lane] + "Look", k_pos,
                                  {{0.0f, Vec3(0.0f, length > 0.0f ? k_lookShownY : k_lookHiddenY, 0.0f)}}));
    }
    return c;
}

/// The floor plates of both lanes under one state machine.
Object& buildFloor(Kit& kit) {
    Object& floor = kit.object("FloorPass");
    for (int lane = 0; lane < 2; ++lane) {
        Object& plate = kit.object(k_plates[lane], &floor, {k_plateX[lane], k_plateY, k_plateZ});
        // The look: a coloured plate with stripes across it, so its motion reads at a glance; the
        // collider's top is flush with the floor.
        Object& look = kit.object(std::string(k_plates[lane]) + "Look", &plate, {0.0f, k_lookHiddenY, 0.0f});
        look.addComponent<ShapeRenderer>(ShapeKind::Box, Vec3(k_plateSize.x, 0.02f, k_plateSize.z), k_plate);
        for (int i = 0; i < 9; ++i)
            kit.shape(std::string(k_plates[lane]) + "Stripe" + std::to_string(i), &look, ShapeKind::Box,
                      {0.0f, 0.015f, -k_plateSize.z * 0.5f + 1.5f + 3.0f * static_cast<float>(i)},
                      {k_plateSize.x, 0.01f, 0.5f}, k_plateStripe);
        if (lane == 0) plate.addComponent<BoxCollider>().size = k_plateSize;
    }
    const float a = k_slideAcross, l = k_slideAlong;
    // Shaking jitters across and along, and only ever dips: the plate never lifts what stands on it.
    std::vector<std::pair<float, Vec3>> shake;
    const Vec3 jitter[] = {{0.06f, -0.02f, 0.0f},   {-0.05f, 0.0f, 0.04f}, {0.03f, -0.03f, -0.06f},
                           {-0.06f, -0.01f, 0.02f}, {0.04f, 0.0f, 0.05f},  {-0.02f, -0.03f, -0.04f},
                           {0.05f, -0.01f, -0.02f}, {0.0f, 0.0f, 0.0f}};
    shake.push_back({0.0f, Vec3(0.0f)});
    for (int i = 0; i < 8; ++i) shake.push_back({0.05f * static_cast<float>(i + 1), jitter[i]});
    floor.addComponent<Animator>(gatedController(
        plateMotion("FloorRest", 0.0f, false, {{0.0f, Vec3(0.0f)}}),
        {{"FloorMovingGate",
          plateMotion("FloorLeftRight", 3.0f, true,
                      {{0.0f, Vec3(0.0f)}, {0.75f, Vec3(a, 0, 0)}, {2.25f, Vec3(-a, 0, 0)}, {3.0f, Vec3(0.0f)}})},
         {"FloorMovingFrontBack",
          plateMotion("FloorFrontBack", 3.0f, true,
                      {{0.0f, Vec3(0.0f)}, {0.75f, Vec3(0, 0, l)}, {2.25f, Vec3(0, 0, -l)}, {3.0f, Vec3(0.0f)}})},
         {"FloorShakingANimGate", plateMotion("FloorShake", 0.4f, true, shake)}}));
    return floor;
}

}  // namespace

void buildHazards(Kit& kit) {
    Object& userHoles = buildHoles(kit, "UserHolePass", "User", k_userLaneX, true, "HoleUpandDownGateUser",
                                   "HoleUpandDownGateUserFast");
    Object& rivalHoles =
        buildHoles(kit, "AIHolePass", "Rival", k_rivalLaneX, false, "HoleUpandDownGateAI", "HoleUpandDownGateAIFast");
    Object& floor = buildFloor(kit);

    // on an object of its own that nothing deactivates, so the rival's delayed start always comes
    auto& hazards = kit.object("LevelHazards").addComponent<LevelTwoActions>();
    hazards.UserHolePass = &userHoles;
    hazards.AIHolePass = &rivalHoles;
    hazards.FloorPass = &floor;
}

}  // namespace ju::scenes
