// "TopDownScene": the contest stage. Two lanes side by side, the user's on the left with the
// physics stair and its four gate volumes, the rival's on the right with its canned runs; the
// contest screen on top: bulbs, countdowns, names, the rating bars, the jump controls.

#include <array>
#include <string>

#include "character/advanced_walker_controller.h"
#include "contest/player_colidcheck.h"
#include "platform/key_map.h"
#include "platform/movement.h"
#include "platform/particles.h"
#include "platform/touch_input.h"
#include "results/result_page_script.h"
#include "scenes/contest_juice.h"
#include "scenes/contest_overlays.h"
#include "scenes/contest_screen.h"
#include "scenes/figure_pose.h"
#include "scenes/game_scenes.h"
#include "scenes/scene_kit.h"
#include "scenes/top_down_layout.h"

using namespace ju::character;
using namespace ju::contest;
using namespace ju::results;

namespace ju::scenes {

using namespace stage;

namespace {

constexpr AnimProperty k_pos = AnimProperty::LocalPosition;
constexpr AnimProperty k_rot = AnimProperty::LocalRotation;
constexpr AnimProperty k_scale = AnimProperty::LocalScale;

std::string indexed(const char* field, int i) { return std::string(field) + "[" + std::to_string(i) + "]"; }

/// The solid stage of one lane: floor, side walls, back and front walls, the stair block.
void buildLane(Kit& kit, const std::string& prefix, float laneX) {
    const float length = k_laneEndZ - k_laneStartZ;
    const float midZ = (k_laneStartZ + k_laneEndZ) * 0.5f;
    const float half = k_laneWidth * 0.5f;
    kit.block(prefix + "Floor", {laneX, -0.5f, midZ}, {k_laneWidth + 1.0f, 1.0f, length + 1.0f}, colour::k_floor);
    // Bands across the floor every two units, and a darker edge along each rail, lying just on
    // the floor (under the hole mouths and the hazard plate's look).
    for (float z = k_laneStartZ + 1.0f; z < k_laneEndZ; z += 2.0f)
        kit.shape(prefix + "FloorBand" + std::to_string(static_cast<int>(z - k_laneStartZ)), nullptr, ShapeKind::Box,
                  {laneX, 0.008f, z}, {k_laneWidth, 0.008f, 1.0f}, colour::k_floorBand);
    for (float side : {-1.0f, 1.0f})
        kit.shape(prefix + (side < 0 ? "EdgeLeft" : "EdgeRight"), nullptr, ShapeKind::Box,
                  {laneX + side * (half - 0.1f), 0.012f, midZ}, {0.2f, 0.008f, length}, colour::k_floorEdge);
    // Low side rails: the cameras look over them at the whole jump.
    kit.block(prefix + "WallLeft", {laneX - half - 0.25f, 0.6f, midZ}, {0.5f, 1.2f, length}, colour::k_wall);
    kit.block(prefix + "WallRight", {laneX + half + 0.25f, 0.6f, midZ}, {0.5f, 1.2f, length}, colour::k_wall);
    kit.block(prefix + "WallBack", {laneX, 0.6f, k_laneEndZ + 0.25f}, {k_laneWidth + 1.0f, 1.2f, 0.5f}, colour::k_wall);
    // Low enough for the camera behind the start marks to look over it.
    kit.block(prefix + "WallFront", {laneX, 0.6f, k_laneStartZ - 0.25f}, {k_laneWidth + 1.0f, 1.2f, 0.5f},
              colour::k_wall);
    const float depth = k_stairBackZ - k_stairFrontZ;
    // Glass, so the cameras behind the start marks see the landing through it; a solid cap marks
    // the top a jump has to clear.
    kit.block(prefix + "StairBlock", {laneX, k_stairHeight * 0.5f, k_stairFrontZ + depth * 0.5f},
              {k_laneWidth, k_stairHeight, depth}, colour::k_stairGlass);
    kit.shape(prefix + "StairCap", nullptr, ShapeKind::Box,
              {laneX, k_stairHeight + 0.06f, k_stairFrontZ + depth * 0.5f}, {k_laneWidth + 0.1f, 0.12f, depth + 0.1f},
              colour::k_stair);
}

/// The four gate volumes of the user's lane. The finish volume sits under the finish
/// detector, so it only counts once the pass volume has shown the detector.
void buildGates(Kit& kit, Object& finishDetector) {
    const float depth = k_stairBackZ - k_stairFrontZ;
    // Front face: a thin slab straddling the face; a body stopped by the face rests inside it.
    kit.volume("StairFrontVolume", "StairFront", {k_userLaneX, k_stairHeight * 0.5f, k_stairFrontZ - 0.07f},
               {k_laneWidth, k_stairHeight, 0.2f});
    // The stair itself: its top and a thin band above it where a body standing on it reaches.
    kit.volume("StairVolume", "Stair", {k_userLaneX, k_stairHeight + 0.05f, k_stairFrontZ + 0.06f + depth * 0.5f},
               {k_laneWidth, 0.4f, depth - 0.02f});
    // The pass volume: across the whole lane and every height a jump reaches.
    kit.volume("MidgateVolume", "Midgate", {k_userLaneX, k_jumpCeiling * 0.5f, k_midgateZ + k_midgateDepth * 0.5f},
               {k_laneWidth, k_jumpCeiling, k_midgateDepth});
    const float finishLength = k_laneEndZ - k_finishZ;
    kit.volume("WonGateVolume", "WonGate", {k_userLaneX, 1.0f, k_finishZ + finishLength * 0.5f},
               {k_laneWidth, 2.0f, finishLength}, &finishDetector);
}

// ---------------------------------------------------------------- animation content

std::shared_ptr<AnimClip> restPose(const char* name, Vec3 position = Vec3(0.0f)) {
    return clip(name, 0.0f, false,
                {track("", k_pos, {{0.0f, position}}), track("", k_rot, {{0.0f, Vec3(0.0f)}}),
                 track("", k_scale, {{0.0f, Vec3(1.0f)}})});
}

/// A fall about the feet: forward tips over +X rotation, backward over -X.
std::shared_ptr<AnimClip> fall(const char* name, float degrees, Vec3 base = Vec3(0.0f)) {
    return clip(
        name, 0.6f, false,
        {track("", k_rot, {{0.0f, Vec3(0.0f)}, {0.45f, Vec3(degrees, 0.0f, 0.0f)}, {0.6f, Vec3(degrees, 0, 0)}}),
         track("", k_pos, {{0.0f, base}, {0.6f, base}})});
}

/// The rival lane's five runs, each a run-up and an attempt of a little over 3 seconds, in the
/// lane object's parent space (the lane object starts at the rival's start mark).
std::shared_ptr<AnimClip> rivalRun(int pattern) {
    const Vec3 s{k_rivalLaneX, 0.0f, 0.0f};
    auto at = [&](float z, float y) { return s + Vec3(0.0f, y, z); };
    std::vector<Vec3Key> keys;
    // The stair's front face is at k_stairFrontZ; the figure's body reaches half a thickness ahead.
    const float face = k_stairFrontZ - k_bodyThickness * 0.5f;
    const float top = k_stairHeight;
    switch (pattern) {
        case 1:  // runs in, bounces off the front face and goes down backwards
            keys = {{0.0f, at(0, 0)},
                    {1.2f, at(-1.0f, 0)},
                    {2.5f, at(face, 0)},
                    {2.75f, at(face - 0.4f, 0.5f)},
                    {3.2f, at(face - 0.9f, 0)}};
            break;
        case 2:  // a hop too low, straight into the face, then back down
            keys = {{0.0f, at(0, 0)},
                    {1.2f, at(-1.5f, 0)},
                    {2.1f, at(2.5f, 0)},
                    {2.6f, at(face, top - 1.2f)},
                    {3.2f, at(face - 0.6f, 0)}};
            break;
        case 3:  // jumps short and lands on the stair, tipping forward
            keys = {{0.0f, at(0, 0)},
                    {1.4f, at(-1.2f, 0)},
                    {2.1f, at(2.6f, 0)},
                    {2.7f, at(face, top + 1.4f)},
                    {3.2f, at(k_stairFrontZ + 0.2f, top)}};
            break;
        case 4:  // jumps late and catches the top edge
            keys = {{0.0f, at(0, 0)},
                    {1.8f, at(-0.8f, 0)},
                    {2.4f, at(2.8f, 0)},
                    {2.9f, at(face, top - 0.3f)},
                    {3.2f, at(k_stairFrontZ, top)}};
            break;
        default:  // the clean jump over the stair
            keys = {{0.0f, at(0, 0)},
                    {1.4f, at(-1.2f, 0)},
                    {1.9f, at(1.8f, 0)},
                    {2.5f, at(k_stairBackZ, top + 1.6f)},
                    {3.0f, at(k_stairBackZ + 4.0f, 0)},
                    {3.2f, at(k_stairBackZ + 4.6f, 0)}};
            break;
    }
    return clip("RivalRun" + std::to_string(pattern), 3.2f, false, {track("", k_pos, std::move(keys))});
}

// ---------------------------------------------------------------- the screen

struct Screen {
    Object* canvas = nullptr;
    std::array<Object*, 4> userMarkers{}, rivalMarkers{}, userGreen{}, userRed{}, rivalGreen{}, rivalRed{};
    std::array<Image*, 4> userFlashes{}, rivalFlashes{};
    Label* userTimer = nullptr;
    Label* rivalTimer = nullptr;
    Label* myName = nullptr;
    Label* rivalName = nullptr;
    Label* holdTime = nullptr;
    Label* level = nullptr;
    Object* startButton = nullptr;
    Object* timesUp = nullptr;
    Object* jumpText = nullptr;
    Object* moveText = nullptr;
    Object* pushUp = nullptr;
    Object* jumpButton = nullptr;
    Object* cover = nullptr;
    Object* playerStep = nullptr;
    Object* sideBar = nullptr;
    Object* green = nullptr;
    Object* yellow = nullptr;
    Object* orange = nullptr;
    Object* red = nullptr;
};

/// A row of four tries: slot, marker (lit when the try is resolved), green and red bulbs on top.
void bulbRow(Kit& kit, Object& parent, bool user, Screen& sc) {
    const char* markers = user ? "userTryBulbsSet" : "AITryBulbsSet";
    const char* greens = user ? "GreenBulbsSetUser" : "GreenBulbsSetAI";
    const char* reds = user ? "RedBulbsSetUser" : "RedBulbsSetAI";
    for (int i = 0; i < 4; ++i) {
        const Vec2 anchor = user ? Vec2(0.0f, 1.0f) : Vec2(1.0f, 1.0f);
        const Vec2 offset = user ? Vec2(56.0f + 76.0f * i, -150.0f) : Vec2(-56.0f - 76.0f * (3 - i), -150.0f);
        kit.image((user ? "UserTrySlot" : "RivalTrySlot") + std::to_string(i), &parent, anchor, offset, {64, 64},
                  colour::k_slot, "bulb_slot");
        Object& marker =
            kit.image(indexed(markers, i), &parent, anchor, offset, {64, 64}, colour::k_white, "bulb_ring").object();
        marker.setActive(false);
        Object& g =
            kit.image(indexed(greens, i), &parent, anchor, offset, {52, 52}, colour::k_green, "bulb_check").object();
        Object& r =
            kit.image(indexed(reds, i), &parent, anchor, offset, {52, 52}, colour::k_red, "bulb_cross").object();
        // over the bulb, clear until the bulb lights
        Image& glow = kit.image((user ? "UserBulbFlash" : "RivalBulbFlash") + std::to_string(i), &parent, anchor,
                                offset, {72, 72}, Vec4(1.0f, 1.0f, 0.85f, 0.0f), "bulb_ring");
        glow.raycastTarget = false;
        (user ? sc.userFlashes : sc.rivalFlashes)[i] = &glow;
        (user ? sc.userMarkers : sc.rivalMarkers)[i] = &marker;
        (user ? sc.userGreen : sc.rivalGreen)[i] = &g;
        (user ? sc.userRed : sc.rivalRed)[i] = &r;
    }
}

Screen buildScreen(Kit& kit) {
    Screen sc;
    Object& canvas = kit.object("Canvas");
    canvas.addComponent<Canvas>();
    sc.canvas = &canvas;

    // Top: names, bulbs and countdowns of both sides, and the level between the rows. The names,
    // countdowns and level sit on the bar and leave with it on the result page.
    Object& bar =
        kit.image("TopBarPassing", &canvas, {0.5f, 1.0f}, {0, -110}, {k_canvasWidth, 220}, colour::k_panel).object();
    sc.myName = &kit.label("PassingMyNameTxt", &bar, {0.0f, 1.0f}, {150, -55}, {250, 50}, "", 34, colour::k_white);
    sc.rivalName =
        &kit.label("AINameTextUpperPass", &bar, {1.0f, 1.0f}, {-150, -55}, {250, 50}, "", 34, colour::k_white);
    bulbRow(kit, canvas, true, sc);
    bulbRow(kit, canvas, false, sc);
    sc.userTimer = &kit.label("Timertextpass", &bar, {0.5f, 1.0f}, {-42, -55}, {80, 64}, "6", 52, colour::k_user);
    sc.rivalTimer = &kit.label("AITimertextpass", &bar, {0.5f, 1.0f}, {42, -55}, {80, 64}, "6", 52, colour::k_rival);
    // Whose countdown is whose, under each: side by side they would read as a score.
    kit.label("TimerCaptionUser", &bar, {0.5f, 1.0f}, {-42, -100}, {80, 24}, "YOU", 18, colour::k_user);
    kit.label("TimerCaptionRival", &bar, {0.5f, 1.0f}, {42, -100}, {80, 24}, "RIVAL", 18, colour::k_rival);
    sc.level = &kit.label("LevelTextPass", &bar, {0.5f, 1.0f}, {0, -150}, {88, 40}, "", 24, colour::k_yellow);

    // Hints over the pad, left of the jump key and the button above it, under the stage's
    // action; "Your jump!" over them.
    sc.jumpText = &kit.label("JumpTextPass", &canvas, {0.0f, 0.0f}, {245, 395}, {450, 48}, "Hold JUMP and push forward",
                             32, colour::k_white)
                       .object();
    sc.jumpText->setActive(false);
    sc.moveText = &kit.label("MoveTextPass", &canvas, {0.0f, 0.0f}, {245, 345}, {450, 48}, "Steer with the pad!", 32,
                             colour::k_white)
                       .object();
    sc.moveText->setActive(false);  // the start button is all there is to press before the start
    Object& timesUp =
        kit.image("TimesUpPanelPass", &canvas, {0.5f, 0.5f}, {0, 0}, {520, 200}, colour::k_panel).object();
    kit.label("TimesUpLabel", &timesUp, {0.5f, 0.5f}, {0, 0}, {480, 120}, "Time's up!", 64, colour::k_orange);
    timesUp.setActive(false);
    sc.timesUp = &timesUp;
    // Under the user's name, beside the menu button: over the sky, clear of the lanes and of
    // the top of the highest jump.
    Object& step = kit.ui("PlayerStepSetPass", &canvas, {0.0f, 1.0f}, {145, -248}, {270, 60});
    kit.label("PlayerStepLabel", &step, {0.5f, 0.5f}, {0, 0}, {270, 60}, "Your jump!", 40, colour::k_user);
    sc.playerStep = &step;

    // The rating side bar on the right edge, its caption over it and the hold time under it.
    Object& side = kit.image("SideBarPackPass", &canvas, {1.0f, 0.5f}, {-50, 60}, {60, 420}, colour::k_slot).object();
    sc.sideBar = &side;
    sc.green = &kit.image("GreenPerfectBarPass", &side, {0.5f, 0.5f}, {0, 150}, {48, 90}, colour::k_green).object();
    sc.yellow = &kit.image("YellowGoodBarPass", &side, {0.5f, 0.5f}, {0, 50}, {48, 90}, colour::k_yellow).object();
    sc.orange = &kit.image("OrangeLowBarPass", &side, {0.5f, 0.5f}, {0, -50}, {48, 90}, colour::k_orange).object();
    sc.red = &kit.image("RedFailBarPass", &side, {0.5f, 0.5f}, {0, -150}, {48, 90}, colour::k_red).object();
    for (Object* bar : {sc.green, sc.yellow, sc.orange, sc.red}) bar->setActive(false);
    kit.label("HoldCaption", &side, {0.5f, 1.0f}, {-20, 26}, {110, 36}, "hold (s)", 24, colour::k_white);
    sc.holdTime = &kit.label("passingtestSpeed", &side, {0.5f, 0.0f}, {-20, -28}, {110, 44}, "0", 30, colour::k_white);

    // Controls at the bottom, within thumb reach: the pad on the left, the jump key on the right.
    Object& pad =
        kit.image("MovementPad", &canvas, {0.0f, 0.0f}, {170, 190}, {260, 260}, colour::k_slot, "pad").object();
    pad.addComponent<MovementControl>();
    Object& pushUp =
        kit.image("PuchUpButtonPass", &canvas, {1.0f, 0.0f}, {-170, 190}, {240, 240}, colour::k_user, "jump_key")
            .object();
    pushUp.addComponent<JumpKeyControl>();
    kit.label("PuchUpLabel", &pushUp, {0.5f, 0.5f}, {0, 0}, {220, 60}, "JUMP", 44, colour::k_white);
    sc.pushUp = &pushUp;
    // The jump button shows once the jump is under way, above the jump key and clear of the cover
    // that goes over the key at the release, so a thumb reaches it while the character is in the air.
    Button& jump =
        kit.button("JumpButtonPass", &canvas, {1.0f, 0.0f}, {-150, 380}, {180, 110}, "BOOST", colour::k_orange);
    sc.jumpButton = &jump.object();
    // The cover sits over the jump key only; the jump button and the pad stay usable beside it.
    // It only takes the touches: the key itself leaves at the release, and nothing grey stays behind.
    Object& cover = kit.image("ButtonCoverPass", &canvas, {1.0f, 0.0f}, {-170, 190}, {250, 250}, Vec4(0.0f)).object();
    cover.setActive(false);
    sc.cover = &cover;
    Button& start =
        kit.button("StartingButtonPass", &canvas, {0.5f, 0.5f}, {0, 0}, {360, 130}, "START", colour::k_green);
    sc.startButton = &start.object();
    return sc;
}

/// Poses a figure by what it does and gives it a shadow; the gates are its own state machine's.
FigurePose& pose(Kit& kit, Object& figure, const char* cheer = "", const char* groan = "", const char* front = "",
                 const char* back = "") {
    auto& p = figure.addComponent<FigurePose>();
    p.shadow = &kit.blobShadow(figure.name() + "Shadow");
    p.shadow->setActive(false);  // it shows while its figure does
    p.cheerGate = cheer;
    p.groanGate = groan;
    p.fallGateFront = front;
    p.fallGateBack = back;
    return p;
}

void buildTopDownScene(Scene& scene) {
    Kit kit(scene);
    Engine& engine = scene.engine();
    (void)engine;

    // ---- the stage ----
    buildLane(kit, "User", k_userLaneX);
    buildLane(kit, "Rival", k_rivalLaneX);
    Object& sun = kit.object("Sun", nullptr, {0, 20, 0});
    sun.transform().setEulerAngles({50, 30, 0});

    // Stage props the contest hides for good: a flag on the stair, a ribbon over the pass line.
    Object& flag = kit.shape("PassingTestObj", nullptr, ShapeKind::Box,
                             {k_userLaneX + 1.6f, k_stairHeight + 0.5f, (k_stairFrontZ + k_stairBackZ) * 0.5f},
                             {0.1f, 1.0f, 0.1f}, colour::k_yellow);
    (void)flag;
    kit.shape("PassingTestObjTwo", nullptr, ShapeKind::Box, {k_userLaneX, k_stairHeight + 1.0f, k_midgateZ},
              {k_laneWidth, 0.08f, 0.08f}, colour::k_green);
    Object& finishDetector = kit.object("WindetectorPAss");
    kit.shape("FinishLine", &finishDetector, ShapeKind::Plane, {k_userLaneX, 0.01f, k_finishZ + 0.5f},
              {k_laneWidth, 1.0f, 1.0f}, colour::k_green);
    buildGates(kit, finishDetector);
    finishDetector.setActive(false);

    // ---- the player's character ----
    Object& character = kit.object("OriginalCharacter", nullptr, k_startMark);
    character.setTag("Player");
    auto& mover = character.addComponent<GroundMover>();
    mover.colliderHeight = k_bodyHeight;
    mover.colliderThickness = k_bodyThickness;
    mover.colliderOffset = {0.0f, k_bodyHeight * 0.5f, 0.0f};
    mover.stepHeightRatio = 0.1f;
    character.addComponent<CeilingDetector>();
    character.addComponent<TouchCharacterInput>();
    auto& walker = character.addComponent<AdvancedWalkerController>();
    walker.movementSpeed = k_moveSpeed;
    walker.airControl = 1.0f;
    walker.jumpSpeed = k_jumpSpeed;
    walker.gravity = k_gravity;
    Object& model = kit.object("mainCharacter", &character);
    kit.figure(model, colour::k_user);
    model.addComponent<Animator>(gatedController(
        restPose("CharacterRest"),
        {{"DoneJumpGate", clip("Cheer", 1.2f, true,
                               {track("", k_pos, {{0, Vec3(0)}, {0.3f, Vec3(0, 0.5f, 0)}, {0.6f, Vec3(0)}}),
                                track("", k_rot, {{0, Vec3(0)}, {1.2f, Vec3(0, 360, 0)}})})}}));
    pose(kit, model, "DoneJumpGate");
    // The name rides on the model, not on the body: when a fall swaps the model for the dummy
    // figure, the name leaves with the model rather than float over the hidden body.
    Object& playerHead = kit.object("PlayerHeadtxtPass", &model, {0, k_bodyHeight + 0.6f, 0});
    auto& playerHeadText = playerHead.addComponent<Text3D>("YOU");
    playerHeadText.color = colour::k_user;
    playerHeadText.fontSize = 0.45f;

    // The dummy figure shown where the character went down: off the front face it falls back
    // onto the floor, away from the stair; on the stair's top it tips over forward.
    Object& dummy = kit.object("DummyCharacter", nullptr, k_startMark + Vec3(0, 0, -3.0f));
    Object& dummyModel = kit.object("DummyAnimCharacter", &dummy);
    kit.figure(dummyModel, Vec4(0.35f, 0.55f, 0.95f, 1.0f));
    dummyModel.addComponent<Animator>(gatedController(
        restPose("DummyRest"),
        {{"DeadFrontGate", fall("DummyFallOffTheFace", -90.0f)}, {"DeadBackGate", fall("DummyFallOnTheTop", 90.0f)}}));
    pose(kit, dummyModel, "", "", "DeadFrontGate", "DeadBackGate");
    // The name follows the character onto the fallen figure: it rides on the figure as it comes
    // down to the ground, low over its feet, as the figure lies there rather than stands.
    auto& dummyName = dummyModel.addComponent<Text3D>("YOU");
    dummyName.color = colour::k_user;
    dummyName.fontSize = playerHeadText.fontSize;
    dummyName.offset = {0.0f, 1.0f, 0.0f};
    dummy.setActive(false);

    // ---- the rival ----
    Object& rivalWrap = kit.object("AIWrapPass", nullptr, {k_rivalLaneX, 0.0f, 0.0f});
    {
        std::vector<GatedState> runs;
        for (int p = 1; p <= 5; ++p) runs.push_back({"Pattern" + std::to_string(p) + "Gate", rivalRun(p)});
        rivalWrap.addComponent<Animator>(gatedController(restPose("RivalWrapRest", {k_rivalLaneX, 0, 0}), runs));
    }
    Object& rivalModel = kit.object("AICharacterPass", &rivalWrap);
    kit.figure(rivalModel, colour::k_rival);
    rivalModel.addComponent<Animator>(gatedController(
        restPose("RivalRest"),
        {{"AiRotateGate",
          clip("RivalTurn", 0.3f, false, {track("", k_rot, {{0, Vec3(0)}, {0.15f, Vec3(0, 25, 0)}, {0.3f, Vec3(0)}})})},
         {"BackDeathGate", fall("RivalFallBack", -90.0f)},
         {"FrontDeathGate", fall("RivalFallFront", 80.0f)}}));
    pose(kit, rivalModel, "", "", "FrontDeathGate", "BackDeathGate");
    Object& rivalHead = kit.object("AiHeadtxtPass", &rivalWrap, {0, k_bodyHeight + 0.6f, 0});
    auto& rivalHeadText = rivalHead.addComponent<Text3D>("RIVAL");
    rivalHeadText.color = colour::k_rival;
    rivalHeadText.fontSize = 0.45f;
    Object& rivalNameTag =
        kit.object("AiNameRollertextPass", nullptr, {k_rivalLaneX, k_stairHeight + 2.2f, k_stairBackZ});
    rivalNameTag.addComponent<Text3D>().fontSize = 0.6f;
    // The rival's reaction to a clean try, past the stair in its own lane, where the win camera sees it.
    Object& rivalWin = kit.object("AIFInalWinChar", nullptr, {k_rivalLaneX - 1.0f, 0.0f, k_stairBackZ + 6.0f});
    kit.figure(rivalWin, colour::k_rival);
    rivalWin.addComponent<Animator>(gatedController(
        restPose("RivalWinRest"),
        {{"WinGateAi", clip("RivalCheer", 0.8f, true,
                            {track("", k_pos, {{0, Vec3(0)}, {0.4f, Vec3(0, 0.6f, 0)}, {0.8f, Vec3(0)}})})},
         {"FailGateAi", clip("RivalSulk", 0.6f, false,
                             {track("", k_rot, {{0, Vec3(0)}, {0.6f, Vec3(-20, 0, 0)}}),
                              track("", k_scale, {{0, Vec3(1)}, {0.6f, Vec3(1, 0.85f, 1)}})})}}));
    pose(kit, rivalWin, "WinGateAi", "FailGateAi");
    rivalWin.setActive(false);

    // ---- cameras ----
    // Behind and high above both start marks, looking down the lanes at the stair through its
    // glass; on "CamSlowGate" it drifts in.
    const Vec3 rigRest{3.0f, 16.0f, -30.0f};
    Object& rig = kit.object("CammeraPass", nullptr, rigRest);
    rig.addComponent<Animator>(gatedController(
        restPose("RigRest", rigRest),
        {{"CamSlowGate",
          clip("RigFollow", 2.5f, false, {track("", k_pos, {{0, rigRest}, {2.5f, Vec3(2.5f, 15.0f, -26.0f)}})})}}));
    Object& mainCamera = kit.object("MainCamera", &rig);
    // Far back, so the start mark sits above the controls and the top of the jump under the bar.
    mainCamera.transform().setLocalEulerAngles({23.0f, 0.0f, 0.0f});
    mainCamera.addComponent<Camera>().priority = 10;
    // Beyond the user's lane's end, over its low back wall, looking back at the character as it lands.
    Object& winCamera = kit.object("WinCameraPass", nullptr, {k_userLaneX + 0.5f, 7.0f, k_laneEndZ + 6.0f});
    winCamera.transform().setEulerAngles({24.0f, 184.0f, 0.0f});
    winCamera.addComponent<Camera>().priority = 20;
    winCamera.setActive(false);

    // ---- sounds, each on an object of its own ----
    AudioSource& slam = kit.sound("sourceSlam", "slam", 0.4f);
    AudioSource& yell = kit.sound("sourceSlamYell", "yell", 0.7f);
    AudioSource& cheer = kit.sound("sourceCHeeringshort", "cheer", 1.2f);
    AudioSource& aww = kit.sound("sourceAwwSoundEffect", "groan", 1.0f);
    AudioSource& jumpSound = kit.sound("source", "jump_blip", 0.15f);
    AudioSource& fallingSound = kit.sound("sourceFallingDown", "falling_whistle", 1.0f);
    AudioSource& countdownTick = kit.sound("CountdownTickSound", "countdown_tick", 0.05f);

    // ---- the screen ----
    Screen sc = buildScreen(kit);

    // ---- the result page (filled by the results screen) ----
    Object& resultPage = kit.object("ResultPage");
    auto& result = resultPage.addComponent<ResultPageScript>();

    // ---- the contest controller, on an object nothing ever deactivates ----
    Object& controllerObject = kit.object("GameController");
    auto& contest = controllerObject.addComponent<playerColidcheck>();
    contest.PassingTestObj = &flag;
    contest.PassingTestObjTwo = scene.find("PassingTestObjTwo");
    contest.mainCharacter = &model;
    contest.DummyCharacter = &dummy;
    contest.OriginalCharacter = &character;
    contest.DummyAnimCharacter = &dummyModel;
    contest.WinCameraPass = &winCamera;
    contest.WindetectorPAss = &finishDetector;
    contest.CammeraPass = &rig;
    contest.AIWrapPass = &rivalWrap;
    contest.AICharacterPass = &rivalModel;
    contest.AIFInalWinChar = &rivalWin;
    contest.userTryBulbsSet.assign(sc.userMarkers.begin(), sc.userMarkers.end());
    contest.AITryBulbsSet.assign(sc.rivalMarkers.begin(), sc.rivalMarkers.end());
    contest.Timertextpass = sc.userTimer;
    contest.AITimertextpass = sc.rivalTimer;
    contest.AiNameRollertextPass = rivalNameTag.getComponent<Text3D>();
    contest.AINameTextUpperPass = sc.rivalName;
    contest.StartingButtonPass = sc.startButton;
    contest.TimesUpPanelPass = sc.timesUp;
    contest.ButtonCoverPass = sc.cover;
    contest.PlayerStepSetPass = sc.playerStep;
    contest.GreenBulbsSetAI.assign(sc.rivalGreen.begin(), sc.rivalGreen.end());
    contest.GreenBulbsSetUser.assign(sc.userGreen.begin(), sc.userGreen.end());
    contest.RedBulbsSetAI.assign(sc.rivalRed.begin(), sc.rivalRed.end());
    contest.RedBulbsSetUser.assign(sc.userRed.begin(), sc.userRed.end());
    contest.PassingResultScript = &result;
    contest.sourceSlam = &slam;
    contest.sourceSlamYell = &yell;
    contest.sourceCHeeringshort = &cheer;
    contest.sourceAwwSoundEffect = &aww;
    contest.JumpButtonPass = sc.jumpButton;
    contest.PuchUpButtonPass = sc.pushUp;
    contest.JumpTextPass = sc.jumpText;
    contest.MoveTextPass = sc.moveText;
    contest.PassingMyNameTxt = sc.myName;
    contest.SideBarPackPass = sc.sideBar;
    contest.GreenPerfectBarPass = sc.green;
    contest.YellowGoodBarPass = sc.yellow;
    contest.OrangeLowBarPass = sc.orange;
    contest.RedFailBarPass = sc.red;
    contest.AiHeadtxtPass = &rivalHead;
    contest.PlayerHeadtxtPass = &playerHead;
    contest.PassingSecondScript = &walker;
    // Where the character's feet can stand between the lane's walls; half a unit past the
    // walls' outer faces, or as far under the floor, it has left the stage.
    const float reach = k_laneWidth * 0.5f - k_bodyThickness * 0.5f;
    contest.stageFloorMin = {k_userLaneX - reach, 0.0f, k_laneStartZ + k_bodyThickness * 0.5f};
    contest.stageFloorMax = {k_userLaneX + reach, 0.0f, k_laneEndZ - k_bodyThickness * 0.5f};
    contest.stageMargin = k_bodyThickness * 0.5f + 0.5f + 0.5f;  // the body, a wall's thickness, half a unit

    // ---- the character controller's presentation ----
    walker.GreenPerfectBarPass = sc.green;
    walker.YellowGoodBarPass = sc.yellow;
    walker.OrangeLowBarPass = sc.orange;
    walker.RedFailBarPass = sc.red;
    walker.SideBarPackPass = sc.sideBar;
    walker.passingtestSpeed = sc.holdTime;
    walker.source = &jumpSound;
    walker.sourceFallingDown = &fallingSound;
    walker.CammeraPass = &rig;
    walker.PlayerStepSetPass = sc.playerStep;
    walker.BUttonCoverPass = sc.cover;
    walker.JumpButtonPass = sc.jumpButton;
    walker.PuchUpButtonPass = sc.pushUp;
    walker.PlayerHeadtxtPass = &playerHead;
    walker.AiHeadTextPass = &rivalHead;
    walker.JumpTextPass = sc.jumpText;
    walker.MoveTextPass = sc.moveText;
    walker.PassplayerColidcheck = &contest;

    // ---- button bindings ----
    sc.startButton->getComponent<Button>()->onClick.bind("GameStartingCallFunc",
                                                         [c = &contest] { c->GameStartingCallFunc(); });
    sc.jumpButton->getComponent<Button>()->onClick.bind("CallingJumpButtonFunc",
                                                        [w = &walker] { w->CallingJumpButtonFunc(); });
    sc.jumpButton->addComponent<PointerButton>();
    // The window's keys: J for the jump button, Enter for the start button (the result page adds
    // its own below).
    auto& keys = sc.canvas->addComponent<KeyMap>();
    keys.bind(ControlKey::J, {"CallingJumpButtonFunc"});
    keys.bind(ControlKey::Enter, {"GameStartingCallFunc"});

    // ---- the result page, the in-game menu and the level hazards ----
    buildResultPage(kit, {result,
                          *sc.canvas,
                          {scene.find("MovementPad"), sc.pushUp, sc.jumpButton, sc.cover, sc.jumpText, sc.moveText,
                           sc.playerStep, sc.sideBar},
                          *scene.find("TopBarPassing"),
                          rig,
                          winCamera,
                          model,
                          dummy,
                          cheer,
                          aww});
    buildHazards(kit);

    // ---- the screen's upkeep, after everything it looks after ----
    auto& screen = kit.object("ContestScreenPass").addComponent<ContestScreen>();
    screen.levelLabel = sc.level;
    screen.scoreBoard = scene.find("ResultScoreBoard");
    screen.resultViews = {scene.find("WinButtonSetPass"), scene.find("FailedButtonSetPass")};
    screen.countdowns = {sc.userTimer, sc.rivalTimer};
    screen.steeringHint = sc.moveText;

    // ---- the little rewards and warnings around the match ----
    Object& burst = kit.object("LandingBurst");
    auto& sparks = burst.addComponent<ParticleEmitter>();
    sparks.playOnAwake = false;
    sparks.duration = 0.15f;
    sparks.emissionRate = 240.0f;
    sparks.startLifetime = 0.7f;
    sparks.startSpeed = 5.0f;
    sparks.startSize = 0.18f;
    sparks.startColor = colour::k_yellow;
    auto& juice = kit.object("ContestJuicePass").addComponent<ContestJuice>();
    juice.contest = &contest;
    juice.character = &character;
    juice.landingBurst = &sparks;
    juice.shakenCamera = &mainCamera;
    juice.countdown = sc.userTimer;
    juice.countdownTick = &countdownTick;
    juice.bulbs.assign(sc.userMarkers.begin(), sc.userMarkers.end());
    juice.bulbs.insert(juice.bulbs.end(), sc.rivalMarkers.begin(), sc.rivalMarkers.end());
    juice.bulbFlashes.assign(sc.userFlashes.begin(), sc.userFlashes.end());
    juice.bulbFlashes.insert(juice.bulbFlashes.end(), sc.rivalFlashes.begin(), sc.rivalFlashes.end());
    screen.walkerInput = character.getComponent<TouchCharacterInput>();
    screen.jumpButton = sc.jumpButton;
    screen.contest = &contest;
}

}  // namespace

void registerTopDownScene(Engine& engine) { engine.registerScene("TopDownScene", buildTopDownScene); }

}  // namespace ju::scenes
