// The contest stage's result page and in-game menu: a score board that stays on screen, the
// black flash, the winner and loser views with their cameras and buttons, the loading overlay,
// the menu with its help, audio and leaders pages; the groan under the fallen figure and the
// trophy the winner view frames.

#include <string>
#include <vector>

#include "platform/key_map.h"
#include "results/result_page_script.h"
#include "results/rotate_object.h"
#include "results/sound_effect_cam.h"
#include "scenes/contest_overlays.h"
#include "scenes/figure_pose.h"
#include "scenes/menu_pages.h"
#include "scenes/scene_kit.h"
#include "scenes/top_down_layout.h"

using namespace ju::results;

namespace ju::scenes {

namespace {

/// where the winner view's podium stands: well left of the stage, out of the play camera's view
constexpr float k_podiumX = -18.0f;
constexpr Vec4 k_black{0.0f, 0.0f, 0.0f, 1.0f};
constexpr Vec4 k_gold{0.95f, 0.78f, 0.22f, 1.0f};
constexpr Vec4 k_goldRim{0.80f, 0.60f, 0.12f, 1.0f};
constexpr Vec2 k_centre{0.5f, 0.5f};

/// a button that runs one of the page's operations, found by scripts under that operation's name
template <class F>
Button& operationButton(Kit& kit, const std::string& name, Object* parent, Vec2 offset, Vec2 size,
                        const std::string& text, Vec4 colour, const char* operation, F call) {
    Button& b = kit.button(name, parent, k_centre, offset, size, text, colour);
    b.onClick.bind(operation, std::move(call));
    return b;
}

/// the page sheet's colour: a shade lighter than the menu panel it lies on
constexpr Vec4 k_sheet{0.16f, 0.19f, 0.27f, 1.0f};
/// where a page's close button sits on the page
constexpr Vec2 k_pageClose{0, -330};

/// A page of the in-game menu: a sheet with a title, over the middle of the menu panel where
/// the page buttons are, between the menu's title and its close button, so that both close
/// buttons stay in view while a page is open.
Object& menuPage(Kit& kit, Object& canvas, const std::string& name, const std::string& title) {
    Object& page = kit.image(name, &canvas, k_centre, {0, 20}, {620, 820}, k_sheet).object();
    kit.label(name + "Title", &page, {0.5f, 1.0f}, {0, -70}, {540, 80}, title, 52, colour::k_white);
    page.setActive(false);
    return page;
}

}  // namespace

void buildResultPage(Kit& kit, const ResultPageLinks& links) {
    ResultPageScript& page = links.page;
    ResultPageScript* p = &page;

    // ---- the in-play set: the controls leave the screen together when the match is decided ----
    Object& playSet = kit.object("PlaybuttonsSetPass", &links.screenCanvas);
    for (Object* control : links.playControls) control->transform().setParent(&playSet.transform(), false);
    operationButton(kit, "GameMenuButton", &playSet, {0, 395}, {140, 70}, "MENU", colour::k_slot, "GameMenuOpenFunc",
                    [p] { p->GameMenuOpenFunc(); });
    page.PlaybuttonsSetPass = &playSet;
    page.TopBarPassing = &links.topBar;

    // ---- everything here draws over the contest screen ----
    Object& canvas = kit.object("ResultCanvas");
    canvas.addComponent<Canvas>().sortOrder = 10;

    // The score board stays up the whole match, so the page shown at the end has it in view;
    // it only fills in when the fourth try is resolved.
    Image& board = kit.image("ResultScoreBoard", &canvas, {0.5f, 1.0f}, {0, -370}, {660, 150}, colour::k_panel);
    board.raycastTarget = false;
    Object& b = board.object();
    const char* headings[] = {"Points", "Rival", "SuperHero", "All green"};
    const char* headingNames[] = {"UserScoreHeading", "RivalScoreHeading", "SuperHeroHeading", "AllGreenHeading"};
    const char* valueNames[] = {"userMissionScoreText", "AIMissionScoreText", "SuperHeroBonustext",
                                "AllGreenBonustext"};
    Label* values[4] = {};
    for (int i = 0; i < 4; ++i) {
        const float x = -247.5f + 165.0f * static_cast<float>(i);
        kit.label(headingNames[i], &b, k_centre, {x, 35}, {160, 50}, headings[i], 26, colour::k_white);
        values[i] = &kit.label(valueNames[i], &b, k_centre, {x, -30}, {160, 60}, "0", 40, k_gold);
    }
    page.userMissionScoreText = values[0];
    page.AIMissionScoreText = values[1];
    page.SuperHeroBonustext = values[2];
    page.AllGreenBonustext = values[3];

    // ---- the winner and loser views ----
    // Square on to the podium, from far enough that the winner with the cup held high stands
    // between the score board and the verdict.
    Object& winView = kit.object("WinnerCameraResult", nullptr, {k_podiumX, 2.9f, -1.0f});
    winView.transform().setEulerAngles({4.0f, 0.0f, 0.0f});
    winView.addComponent<Camera>().priority = 30;
    winView.setActive(false);
    // High over both lanes, so the walls between them hide nothing.
    Object& failView = kit.object("FailCameraResult", nullptr, {stage::k_userLaneX + 3.0f, 9.0f, -7.5f});
    failView.transform().setEulerAngles({40.0f, 0.0f, 0.0f});
    failView.addComponent<Camera>().priority = 30;
    failView.setActive(false);
    page.WinnerCameraResult = &winView;
    page.FailCameraResult = &failView;
    page.MainCameraPass = &links.cameraRig;
    page.FinishingCameraPass = &links.finishingCamera;
    page.MainCharacterPass = &links.characterModel;

    // The winner view frames a podium beside the stage: the user's figure on it, cheering, with
    // the cup turning over its head.
    kit.block("WinnerPodium", {k_podiumX, 0.5f, 9.0f}, {2.0f, 1.0f, 2.0f}, colour::k_wall);
    kit.shape("WinnerPodiumBand", nullptr, ShapeKind::Box, {k_podiumX, 0.8f, 9.0f}, {2.04f, 0.16f, 2.04f}, k_gold);
    Object& winner = kit.object("WinnerFigure", nullptr, {k_podiumX, 1.0f, 9.0f});
    winner.transform().setEulerAngles({0.0f, 180.0f, 0.0f});  // facing the camera
    kit.figure(winner, colour::k_user);
    auto& cheering = winner.addComponent<FigurePose>();
    cheering.alwaysCheer = true;
    cheering.shadow = &kit.blobShadow("WinnerFigureShadow", 1.0f);
    Object& trophy = kit.object("WinnerTrophy", nullptr, {k_podiumX, 3.25f, 9.0f});
    kit.shape("WinnerTrophyFoot", &trophy, ShapeKind::Disc, {0, 0.0f, 0}, {0.36f, 0.08f, 0.36f}, k_gold);
    kit.shape("WinnerTrophyStem", &trophy, ShapeKind::Disc, {0, 0.16f, 0}, {0.1f, 0.28f, 0.1f}, k_gold);
    kit.shape("WinnerTrophyBowl", &trophy, ShapeKind::Sphere, {0, 0.44f, 0}, {0.46f, 0.46f, 0.46f}, k_gold);
    kit.shape("WinnerTrophyRim", &trophy, ShapeKind::Disc, {0, 0.6f, 0}, {0.5f, 0.05f, 0.5f}, k_goldRim);
    for (float side : {-1.0f, 1.0f})  // the handles show the cup turning
        kit.shape(side < 0 ? "WinnerTrophyHandleL" : "WinnerTrophyHandleR", &trophy, ShapeKind::Sphere,
                  {0.28f * side, 0.48f, 0}, {0.16f, 0.2f, 0.08f}, k_goldRim);
    trophy.addComponent<RotateObject>().rotationSpeed = 45.0f;

    Object& winButtons = kit.ui("WinButtonSetPass", &canvas, {0.5f, 0.0f}, {0, 330}, {640, 300});
    // Under the button: the podium stands where the loss page has its title.
    kit.label("WinTitle", &winButtons, {0.5f, 0.0f}, {0, -70}, {600, 80}, "You win!", 64, colour::k_green);
    operationButton(kit, "NextLevelButton", &winButtons, {0, -40}, {380, 130}, "NEXT LEVEL", colour::k_green,
                    "NextButtonBeforeCall", [p] { p->NextButtonBeforeCall(); });
    winButtons.setActive(false);
    Object& failButtons = kit.ui("FailedButtonSetPass", &canvas, {0.5f, 0.0f}, {0, 330}, {640, 300});
    kit.label("FailTitle", &failButtons, {0.5f, 1.0f}, {0, -40}, {600, 80}, "You lose", 64, colour::k_red);
    operationButton(kit, "RestartButton", &failButtons, {0, -40}, {380, 130}, "RESTART", colour::k_orange,
                    "RestartButtonBeforeCall", [p] { p->RestartButtonBeforeCall(); });
    failButtons.setActive(false);
    page.WinButtonSetPass = &winButtons;
    page.FailedButtonSetPass = &failButtons;
    page.sourceCHeeringshort = &links.cheer;
    page.sourceAwwSoundEffect = &links.groan;

    // ---- the in-game menu: a tall panel, its page buttons in a column, its close button at the
    // foot; an open page lies over the column in the buttons' place ----
    Object& menu =
        kit.image("PassingGameMenuPanel", &canvas, k_centre, {0, 0}, {660, 1120}, Vec4(Vec3(colour::k_panel), 0.96f))
            .object();
    kit.label("GameMenuTitle", &menu, {0.5f, 1.0f}, {0, -70}, {600, 80}, "Menu", 56, colour::k_white);
    std::vector<Object*> pageButtons = {
        &operationButton(kit, "HelpButton", &menu, {0, 280}, {440, 120}, "HELP", colour::k_user, "GoHelpFunc",
                         [p] { p->GoHelpFunc(); })
             .object(),
        &operationButton(kit, "AudioButton", &menu, {0, 130}, {440, 120}, "AUDIO", colour::k_user, "GoAudioFunc",
                         [p] { p->GoAudioFunc(); })
             .object(),
        &operationButton(kit, "LeadersButton", &menu, {0, -20}, {440, 120}, "LEADERS", colour::k_user, "GoLeadersFunc",
                         [p] { p->GoLeadersFunc(); })
             .object(),
        &operationButton(kit, "HomeButton", &menu, {0, -170}, {440, 120}, "HOME", colour::k_user, "GoHomeFunc", [p] {
             p->GoHomeFunc();
         }).object()};
    operationButton(kit, "GameMenuCloseButton", &menu, {0, -470}, {300, 100}, "CLOSE", colour::k_red,
                    "GameMenuCloseFunc", [p] { p->GameMenuCloseFunc(); });
    menu.setActive(false);
    page.PassingGameMenuPanel = &menu;

    Object& help = menuPage(kit, canvas, "HelpPagepass", "How to play");
    // A few short lines, each on its own label, large enough to read on a phone.
    Object& helpText = kit.ui("HelpText", &help, k_centre, {0, 30}, {560, 480});
    const char* const lines[] = {"Hold JUMP: you rise.",          "Push the pad forward too.",
                                 "Land beyond the stair.",        "Green bulb: a clean try.",
                                 "Red bulb: you hit the stair.",  "SuperHero, All green:",
                                 "bonus points for clean tries.", "Beat the rival: next level!"};
    for (int i = 0; i < 8; ++i)
        kit.label("HelpLine" + std::to_string(i + 1), &helpText, {0.5f, 1.0f}, {0, -20.0f - 60.0f * i}, {580, 56},
                  lines[i], 34, colour::k_white);
    operationButton(kit, "HelpCloseButton", &help, k_pageClose, {260, 90}, "CLOSE", colour::k_red, "CloseHelpPageFunc",
                    [p] { p->CloseHelpPageFunc(); });
    page.HelpPagepass = &help;

    Object& audio = menuPage(kit, canvas, "AudioSettingsPagePass", "Audio");
    Button& on = operationButton(kit, "AudioOnButtonPass", &audio, {0, 60}, {300, 120}, "SOUND ON", colour::k_green,
                                 "AudioOnButoonFunc", [p] { p->AudioOnButoonFunc(); });
    on.onClick.bind("MuteAudioFunc", [p] { p->MuteAudioFunc(); });
    Button& mute = operationButton(kit, "AudioMuteButtonPass", &audio, {0, 60}, {300, 120}, "MUTED", colour::k_slot,
                                   "AudioMuteButoonFunc", [p] { p->AudioMuteButoonFunc(); });
    mute.onClick.bind("ActiveAudioFunc", [p] { p->ActiveAudioFunc(); });
    mute.object().setActive(false);
    operationButton(kit, "AudioCloseButton", &audio, k_pageClose, {260, 90}, "CLOSE", colour::k_red,
                    "CloseSoundsPageFunc", [p] { p->CloseSoundsPageFunc(); });
    page.AudioSettingsPagePass = &audio;
    page.AudioOnButtonPass = &on.object();
    page.AudioMuteButtonPass = &mute.object();

    Object& leaders = menuPage(kit, canvas, "LeaderboardPagePass", "Leaders");
    kit.label("LeadersText", &leaders, k_centre, {0, 40}, {540, 420}, "No scores yet.", 32, colour::k_white);
    operationButton(kit, "LeadersCloseButton", &leaders, k_pageClose, {260, 90}, "CLOSE", colour::k_red,
                    "CloseLeaderboardPageFunc", [p] { p->CloseLeaderboardPageFunc(); });
    page.LeaderboardPagePass = &leaders;
    auto& pages = kit.object("MenuPagesPass").addComponent<MenuPages>();
    pages.pages = {&help, &audio, &leaders};
    pages.pageButtons = std::move(pageButtons);

    // ---- the flash before the verdict and the loading overlay, over everything else ----
    Object& black = kit.backdrop("BlackBackImgPass", &canvas, k_black);
    black.setActive(false);
    page.BlackBackImgPass = &black;

    Object& loading = kit.backdrop("LoadigPanel", &canvas, colour::k_panel);
    const char* dots[] = {"Loading.", "Loading..", "Loading..."};
    Object* loadingLabels[3] = {};
    for (int i = 0; i < 3; ++i) {
        loadingLabels[i] = &kit.label("Loadingtxt" + std::to_string(i + 1), &loading, k_centre, {0, 0}, {400, 80},
                                      dots[i], 48, colour::k_white)
                                .object();
        loadingLabels[i]->setActive(i == 0);
    }
    loading.setActive(false);
    page.LoadigPanel = &loading;
    page.Loadingtxt1 = loadingLabels[0];
    page.Loadingtxt2 = loadingLabels[1];
    page.Loadingtxt3 = loadingLabels[2];

    // ---- keys: Enter for the next match or a restart; Esc closes the page on top of the
    // in-game menu, then the menu, else opens it ----
    KeyMap* keys = links.screenCanvas.getComponent<KeyMap>();
    if (!keys) keys = &links.screenCanvas.addComponent<KeyMap>();
    keys->bind(ControlKey::Enter, {"NextButtonBeforeCall", "RestartButtonBeforeCall"});
    keys->bind(ControlKey::Escape, {"CloseHelpPageFunc", "CloseSoundsPageFunc", "CloseLeaderboardPageFunc",
                                    "GameMenuCloseFunc", "GameMenuOpenFunc"});

    // ---- the groan of the first fall: under the fallen figure, which the first fall shows ----
    Object& groanCam = kit.object("SoundEffectCam", &links.dummyFigure);
    groanCam.addComponent<SoundEffectCam>().sourceAwwSoundEffect = &links.groan;
}

}  // namespace ju::scenes
