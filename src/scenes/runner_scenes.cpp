// The runner mode's scenes, laid out for a phone held upright (720x1280):
// - "RunnerStart": the terms screen over the start button;
// - "main": the state manager with its states "Loadout", "Game" and "GameOver", the track
//   manager, the runner, the music player and every screen of the three states.
// An object a component field refers to carries that field's name; every button's click is
// bound under the name of the operation it calls, so a script or the bot finds it either way.

#include <functional>
#include <string>
#include <vector>

#include "platform/key_map.h"
#include "platform/particles.h"
#include "runner/content/asset_bundles_database_handler.h"
#include "runner/data/player_data.h"
#include "runner/run/character_collider.h"
#include "runner/run/character_input_controller.h"
#include "runner/run/consumable_database.h"
#include "runner/run/music_player.h"
#include "runner/run/scene_utilities.h"
#include "runner/run/track_manager.h"
#include "runner/screens/setting_popup.h"
#include "runner/states/game_manager.h"
#include "runner/states/game_over_state.h"
#include "runner/states/game_state.h"
#include "runner/states/loadout_state.h"
#include "runner/ui/leaderboard.h"
#include "runner/ui/licence_displayer.h"
#include "runner/ui/menu_buttons.h"
#include "runner/ui/mission_ui.h"
#include "runner/ui/open_url.h"
#include "runner/ui/powerup_icon.h"
#include "scenes/game_scenes.h"
#include "scenes/runner_ui_kit.h"
#include "scenes/runner_world.h"
#include "scenes/scene_kit.h"

using namespace ju::runner;

namespace ju::scenes {

namespace {

constexpr Vec2 k_centre{0.5f, 0.5f};
constexpr Vec2 k_top{0.5f, 1.0f};
constexpr Vec2 k_bottom{0.5f, 0.0f};
constexpr Vec2 k_topLeft{0.0f, 1.0f};
constexpr Vec2 k_topRight{1.0f, 1.0f};

constexpr Vec4 k_sky{0.36f, 0.62f, 0.92f, 1.0f};
constexpr Vec4 k_blue{0.20f, 0.45f, 0.95f, 1.0f};
constexpr Vec4 k_grey{0.45f, 0.47f, 0.52f, 1.0f};
// Screens that need another opacity keep the colour and swap the alpha with `Vec4(Vec3(k_dark),
// a)`: 0.98 for the delete confirmation, 0.85 behind the game over screen.
constexpr Vec4 k_dark{0.12f, 0.13f, 0.18f, 1.0f};
constexpr Vec4 k_row{0.93f, 0.94f, 0.96f, 1.0f};
constexpr Vec4 k_fieldBack{0.95f, 0.95f, 0.97f, 1.0f};
constexpr Vec4 k_gold{0.98f, 0.80f, 0.20f, 1.0f};
constexpr Vec4 k_violet{0.62f, 0.36f, 0.92f, 1.0f};
constexpr Vec4 k_clear{0.0f, 0.0f, 0.0f, 0.0f};

/// clip names of the music's stems: stem 0 carries each screen's own music
constexpr const char* k_menuTheme = "runner_menu_theme";
constexpr const char* k_gameTheme = "runner_game_theme";
constexpr const char* k_gameOverTheme = "runner_game_over_theme";
constexpr const char* k_mixerName = "RunnerMixer";
/// the runner's own sounds (clip names): the window makes each one from what its name says it is
constexpr const char* k_coinSound = "runner_coin";
constexpr const char* k_premiumSound = "runner_premium";
constexpr const char* k_slideSound = "runner_slide";
constexpr const char* k_powerUpUseSound = "runner_use_powerup";
constexpr const char* k_countdownSound = "runner_start_countdown";
/// The countdown's clip runs from half a second into the countdown to past its end, so its beeps
/// fall on the numbers and the screen's countdown object, which it switches off when the clip's
/// length has passed, is never switched off while a number still shows.
constexpr float k_countdownClipLength = 3.8f;
/// how fast the track bends away (1/units): 2 units down 30 ahead, 13 at 80
constexpr float k_curveStrength = 0.002f;

/// a button whose click calls `call`, bound under the operation's name
Button& action(Kit& kit, std::string name, Object* parent, Vec2 anchor, Vec2 offset, Vec2 size, std::string text,
               Vec4 colour, std::string operation, std::function<void()> call) {
    // `name` names the object and `operation` names the click; the key map works with the second.
    // Renaming an operation here without changing the `KeyMap` lists still compiles, but the key
    // no longer reaches the button.
    Button& b = kit.button(std::move(name), parent, anchor, offset, size, std::move(text), colour);
    b.onClick.bind(std::move(operation), std::move(call));
    return b;
}

Label& text(Kit& kit, std::string name, Object* parent, Vec2 anchor, Vec2 offset, Vec2 size, std::string value,
            float fontSize = 36.0f, Vec4 colour = colour::k_white) {
    return kit.label(std::move(name), parent, anchor, offset, size, std::move(value), fontSize, colour);
}

// ---------------------------------------------------------------- RunnerStart

void buildRunnerStart(Scene& scene) {
    Kit kit(scene);
    Object& ui = kit.object("Canvas");
    ui.addComponent<Canvas>();
    // Enter accepts the terms, then starts
    ui.addComponent<KeyMap>().bind(ControlKey::Enter, {"Accepted", "StartGame"});
    kit.backdrop("Background", &ui, k_sky);
    text(kit, "TitleLabel", &ui, k_centre, {0, 360}, {640, 120}, "JumpUp Runner", 80.0f);

    Button& start = kit.button("StartButton", &ui, k_centre, {0, -100}, {400, 140}, "START", colour::k_green);
    auto& starter = start.object().addComponent<StartButton>();
    start.onClick.bind("StartGame", [s = &starter] { s->StartGame(); });

    // The terms cover everything until accepted once.
    Object& terms = kit.backdrop("LicenceDisplayer", &ui, Vec4(Vec3(colour::k_panel), 1.0f));
    auto& licence = terms.addComponent<LicenceDisplayer>();
    text(kit, "TermsTitle", &terms, k_centre, {0, 420}, {640, 90}, "Terms of use", 56.0f);
    text(kit, "TermsText", &terms, k_centre, {0, 200}, {620, 300},
         "Play fair, have fun. Your scores and progress stay on this device.", 32.0f);
    Button& read = kit.button("TermsLinkButton", &terms, k_centre, {0, -20}, {420, 90}, "Read the terms", k_blue);
    auto& link = read.object().addComponent<OpenURL>();
    link.websiteAddress = "https://jumpup.example/terms";
    read.onClick.bind("OpenURLOnClick", [l = &link] { l->OpenURLOnClick(); });
    action(kit, "AcceptButton", &terms, k_centre, {0, -200}, {400, 120}, "ACCEPT", colour::k_green, "Accepted",
           [l = &licence] { l->Accepted(); });
    action(kit, "RefuseButton", &terms, k_centre, {0, -360}, {400, 110}, "REFUSE", k_grey, "Refuse",
           [l = &licence] { l->Refuse(); });
}

// ---------------------------------------------------------------- main: the run's world

}  // namespace

RunWorld buildRunWorld(Scene& scene) {
    Kit kit(scene);
    RunWorld w;
    // Behind and above the runner, looking down the track: the runner stands in the lower third,
    // the track runs up to the horizon in the upper one.
    Object& camera = kit.object("Main Camera", nullptr, Vec3(0.0f, 4.2f, -6.5f));
    camera.setTag("MainCamera");
    camera.addComponent<Camera>();
    camera.transform().setLocalEulerAngles(Vec3(17.0f, 0.0f, 0.0f));
    // The world bends down away from the camera.
    kit.object("WorldCurver").addComponent<WorldCurver>().curveStrength = k_curveStrength;

    Object& trackObject = kit.object("trackManager");
    w.track = &trackObject.addComponent<TrackManager>();
    Object& databaseObject = kit.object("consumableDatabase");
    w.database = &databaseObject.addComponent<ConsumableDatabase>();
    w.database->consumbales = AssetBundlesDatabaseHandler::ShippedConsumables(scene.engine());

    Object& runner = kit.object("characterController");
    w.controller = &runner.addComponent<CharacterInputController>();
    // A lane in a tenth of a second, and fast enough to follow a jump's rise.
    w.controller->laneChangeSpeed = 10.0f;
    w.controller->slideSound = k_slideSound;
    w.controller->powerUpUseSound = k_powerUpUseSound;
    kit.audio.makeClip(k_slideSound, 0.35f);
    kit.audio.makeClip(k_powerUpUseSound, 0.3f);
    w.sounds.push_back(&runner.addComponent<AudioSource>());
    w.sounds.back()->playOnAwake = false;
    Object& slot = kit.object("characterCollider", &runner);
    auto& box = slot.addComponent<BoxCollider>();
    box.size = Vec3(0.5f, 1.0f, 0.5f);
    box.center = Vec3(0.0f, 0.5f, 0.0f);
    box.isTrigger = true;
    auto& body = slot.addComponent<Rigidbody>();
    body.isKinematic = true;
    body.useGravity = false;
    w.sounds.push_back(&slot.addComponent<AudioSource>());
    w.sounds.back()->playOnAwake = false;
    auto& collider = slot.addComponent<CharacterCollider>();
    collider.controller = w.controller;
    collider.coinSound = k_coinSound;
    collider.premiumSound = k_premiumSound;
    kit.audio.makeClip(k_coinSound, 0.14f);
    kit.audio.makeClip(k_premiumSound, 0.45f);
    Object& ko = kit.object("koParticle", &slot, Vec3(0.0f, 1.0f, 0.0f));
    collider.koParticle = &ko.addComponent<ParticleEmitter>();
    ko.setActive(false);
    Object& power = kit.object("powerupSource", &runner);
    w.controller->powerupSource = &power.addComponent<AudioSource>();
    w.controller->powerupSource->playOnAwake = false;
    w.sounds.push_back(w.controller->powerupSource);
    w.controller->characterCollider = &collider;
    // Ground under the runner and behind it, just below the track's own surfaces: where a passed
    // segment has gone, or no segment has come yet (the start), the camera sees road and verge,
    // never the sky. Drawn by the runner's own objects, so the scene keeps its objects.
    auto& road =
        runner.addComponent<ShapeRenderer>(ShapeKind::Box, Vec3(3.6f, 0.1f, 20.0f), Vec4(0.45f, 0.45f, 0.5f, 1.0f));
    road.offset = Vec3(0.0f, -0.11f, -2.0f);
    auto& verges =
        power.addComponent<ShapeRenderer>(ShapeKind::Box, Vec3(15.6f, 0.1f, 20.0f), Vec4(0.36f, 0.5f, 0.3f, 1.0f));
    verges.offset = Vec3(0.0f, -0.12f, -2.0f);
    // The shadow goes with the runner, so it shows only during a run.
    w.controller->blobShadow = &kit.blobShadow("blobShadow");
    w.controller->blobShadow->transform().setParent(&runner.transform(), false);

    Object& clouds = kit.object("parallaxRoot");
    Object& sky = kit.object("skyMeshFilter");
    w.track->characterController = w.controller;
    w.track->consumableDatabase = w.database;
    w.track->parallaxRoot = &clouds.transform();
    w.track->skyMeshFilter = &sky.addComponent<MeshFilter>();
    // The run's objects wake when a run begins.
    trackObject.setActive(false);
    runner.setActive(false);
    return w;
}

namespace {

/// The layered music: stem 0 is the screen's own tune; the others join as the run speeds up.
void buildMusic(Kit& kit) {
    // The audio system is used for the mixer and the clips, while the stems' sources are scene
    // objects under "MusicPlayer". This has to run before `buildLoadoutScreen`, which looks up the
    // mixer for the settings popup.
    AudioSystem& audio = kit.audio;
    // A mixer that already exists under this name is used as it is, with its groups and exposed
    // volumes untouched, so building the scene again doesn't add a second set.
    if (!audio.findMixer(k_mixerName)) {
        AudioMixer& mixer = audio.makeMixer(k_mixerName);
        // The exposed names come from `SettingPopup`, so its sliders and the mixer agree on them.
        // Master covers everything, while "Music" and "SFX" are groups with a volume of their own.
        mixer.exposeVolume(SettingPopup::k_MasterVolumeFloatName, mixer.master());
        mixer.exposeVolume(SettingPopup::k_MusicVolumeFloatName, mixer.addGroup("Music"));
        mixer.exposeVolume(SettingPopup::k_MasterSFXVolumeFloatName, mixer.addGroup("SFX"));
    }
    // The game and game over themes have no source of their own below, since they take over stem 0
    // when their screens come up, so their clips are made here ahead of time.
    for (const char* clip : {k_menuTheme, k_gameTheme, k_gameOverTheme}) audio.makeClip(clip, 8.0f);
    Object& o = kit.object("MusicPlayer");
    auto& music = o.addComponent<MusicPlayer>();
    music.mixer = k_mixerName;
    struct StemSetting {
        const char* clip;
        float ratio;
    };
    // The first stem has ratio 0 and plays from the start; the beat waits for 0.35 and the lead
    // for 0.7. The menu theme is only the first clip of stem 0, as the states name their own
    // themes.
    const StemSetting stems[] = {{k_menuTheme, 0.0f}, {"runner_beat", 0.35f}, {"runner_lead", 0.7f}};
    for (const StemSetting& stem : stems) {
        AudioSource& source = kit.sound(std::string("Stem_") + stem.clip, stem.clip, 8.0f, &o);
        source.loop = true;
        // The path must match the "Music" group added under the master above. If either lookup
        // comes back null, the stem keeps the output it had, and the Music volume no longer
        // governs it.
        if (AudioMixer* mixer = audio.findMixer(k_mixerName))
            if (AudioMixerGroup* group = mixer->findGroup("Master/Music")) source.setOutputGroup(group);
        // The order of the list matters: the themes are swapped on stem 0, so the screen's own
        // tune has to be pushed first.
        music.stems.push_back(MusicPlayer::Stem{&source, stem.clip, stem.ratio});
    }
}

// ---------------------------------------------------------------- main: shared screen pieces

/// A leaderboard: `rows` numbered rows and the player's row under "entriesRoot", in a box of
/// `size` at `offset`. A board with a name row is the game over's small one, part of its screen:
/// the player's row carries the name field and is always shown, placed by its score among the
/// others or, when the run ranks below them, last with its rank. Any other board is a popup over
/// its screen: it shades the whole screen, as the missions popup does, so no button under it
/// shows through or takes a press; it uses `rows` rows, the player's among them only when its
/// score earns a place.
Leaderboard& buildLeaderboard(Kit& kit, std::string name, Object* parent, Vec2 offset, Vec2 size, int rows,
                              bool nameRow) {
    const bool popup = !nameRow;
    Object& board = popup ? kit.fill(std::move(name), parent) : kit.ui(std::move(name), parent, k_centre, offset, size);
    board.addComponent<Image>(Vec4(Vec3(colour::k_panel), 0.96f));
    auto& lb = board.addComponent<Leaderboard>();
    // the top of the box, from the board's centre
    const Vec2 top = (popup ? offset : Vec2{0.0f}) + Vec2{0.0f, size.y * 0.5f};
    text(kit, "LeaderboardTitle", &board, k_centre, top + Vec2{0, -50}, {size.x - 40, 70}, "High scores", 44.0f);
    // The rows scroll in a window from under the title to near the bottom, dragged by a finger.
    const Vec2 window{size.x - 40, size.y - 120};
    Object& root = *runnerui::scrollList(kit, "entriesWindow", board, k_centre, top + Vec2{0, -100 - window.y * 0.5f},
                                         window, 6.0f, k_clear, "entriesRoot")
                        .content;
    const float rowHeight = 64.0f;
    auto row = [&](const std::string& rowName, bool player) -> HighscoreUI& {
        Object& r = kit.ui(rowName, &root, k_top, {0, 0}, {size.x - 60, rowHeight});
        r.addComponent<Image>(player ? k_gold : k_row);
        auto& entry = r.addComponent<HighscoreUI>();
        const Vec4 ink = colour::k_panel;
        entry.number = &kit.label("number", &r, {0.0f, 0.5f}, {50, 0}, {80, 56}, "", 30.0f, ink);
        if (player && nameRow) {
            Object& field = kit.ui("inputName", &r, k_centre, {-20, 0}, {330, 54});
            field.addComponent<Image>(k_fieldBack);
            auto& input = field.addComponent<InputField>();
            input.characterLimit = static_cast<int32_t>(PlayerData::k_MaxNameCharacters);
            entry.inputName = &input;
            // a press anywhere on the gold row goes to its name field
            r.addComponent<InputFieldArea>().field = &input;
        } else {
            entry.playerName = &kit.label("playerName", &r, k_centre, {-20, 0}, {330, 56}, "", 30.0f, ink);
        }
        entry.score = &kit.label("score", &r, {1.0f, 0.5f}, {-90, 0}, {160, 56}, "", 30.0f, ink);
        return entry;
    };
    for (int i = 0; i < rows; ++i) row("entry" + std::to_string(i + 1), false);
    lb.playerEntry = &row("playerEntry", true);
    lb.entriesRoot = &root;
    lb.entriesCount = nameRow ? rows + 1 : rows;
    lb.forcePlayerDisplay = nameRow;
    return lb;
}

/// The missions popup with its row and empty-slot templates.
MissionUI& buildMissionPopup(Kit& kit, Object* parent, const std::string& closeName) {
    Object& popup = kit.backdrop("missionPopup", parent, Vec4(Vec3(colour::k_panel), 0.96f));
    auto& missions = popup.addComponent<MissionUI>();
    text(kit, "MissionsTitle", &popup, k_centre, {0, 420}, {640, 90}, "Missions", 56.0f);
    Object& place = *runnerui::scrollList(kit, "missionWindow", popup, k_centre, {0, 60}, {640, 620}, 20.0f, k_clear,
                                          "missionPlace")
                         .content;

    // The templates wait on an inactive holder, as the popup copies them.
    Object& templates = kit.object("MissionTemplates", &popup);
    templates.setActive(false);
    Object& row = kit.ui("missionEntryTemplate", &templates, k_top, {0, 0}, {640, 180});
    auto& entry = row.addComponent<MissionEntry>();
    entry.background = &row.addComponent<Image>(k_row);
    entry.notCompletedColor = k_row;
    entry.completedColor = colour::k_green;
    entry.descText = &kit.label("descText", &row, k_centre, {-60, 40}, {480, 70}, "", 30.0f, colour::k_green);
    entry.rewardText = &kit.label("rewardText", &row, {1.0f, 0.5f}, {-70, 40}, {120, 60}, "", 32.0f, k_violet);
    entry.progressText = &kit.label("progressText", &row, k_centre, {0, -40}, {400, 60}, "", 30.0f);
    entry.claimButton = &kit.button("claimButton", &row, k_centre, {0, -40}, {260, 70}, "CLAIM", k_gold);
    Object& empty = kit.ui("addMissionButtonTemplate", &templates, k_top, {0, 0}, {640, 180});
    empty.addComponent<Image>(Vec4(Vec3(k_row), 0.5f));
    auto& ads = empty.addComponent<AdsForMission>();
    ads.newMissionText = &kit.label("newMissionText", &empty, k_centre, {0, 40}, {500, 60}, "New mission", 30.0f);
    ads.adsButton = &kit.button("adsButton", &empty, k_centre, {0, -40}, {300, 70}, "GET ONE", k_blue);
    ads.adsButton->onClick.bind("ShowAds", [a = &ads] { a->ShowAds(); });
    missions.missionPlace = &place;
    missions.missionEntryTemplate = &entry;
    missions.addMissionButtonTemplate = &ads;

    action(kit, closeName, &popup, k_centre, {0, -480}, {320, 100}, "CLOSE", k_grey, "Close",
           [m = &missions] { m->Close(); });
    popup.setActive(false);
    return missions;
}

/// "<" and ">" buttons calling `step` with -1 and +1, around a chooser
void arrows(Kit& kit, Object* parent, const std::string& what, const std::string& operation, float y,
            std::function<void(int)> step) {
    // Both buttons are bound under the same operation, so its name alone doesn't tell the
    // direction; the object name does, such as "CharacterPreviousButton". Each lambda keeps its
    // own copy of `step`, which therefore outlives this call.
    action(kit, what + "PreviousButton", parent, k_centre, {-290, y}, {90, 90}, "<", k_blue, operation,
           [step] { step(-1); });
    action(kit, what + "NextButton", parent, k_centre, {290, y}, {90, 90}, ">", k_blue, operation, [step] { step(1); });
}

// ---------------------------------------------------------------- main: the three screens

void buildLoadoutScreen(Kit& kit, Object& ui, LoadoutState& loadout) {
    Object& canvas = kit.fill("inventoryCanvas", &ui);
    loadout.inventoryCanvas = &canvas;

    loadout.charNameDisplay = &text(kit, "charNameDisplay", &canvas, k_top, {0, -220}, {460, 80}, "", 48.0f);
    Object& charSelect = kit.fill("charSelect", &canvas);
    arrows(kit, &charSelect, "Character", "ChangeCharacter", 420, [l = &loadout](int d) { l->ChangeCharacter(d); });
    loadout.charSelect = &charSelect;

    Object& accessories = kit.ui("accessoriesSelector", &canvas, k_centre, {0, 100}, {k_canvasWidth, 100});
    loadout.accesoryNameDisplay =
        &text(kit, "accesoryNameDisplay", &accessories, k_centre, {40, 0}, {380, 70}, "None", 34.0f);
    loadout.accessoryIconDisplay =
        &kit.image("accessoryIconDisplay", &accessories, k_centre, {-190, 0}, {80, 80}, colour::k_white);
    arrows(kit, &accessories, "Accessory", "ChangeAccessory", 0, [l = &loadout](int d) { l->ChangeAccessory(d); });
    loadout.accessoriesSelector = &accessories;

    Object& themeBox = kit.ui("ThemeBox", &canvas, k_centre, {0, -40}, {k_canvasWidth, 120});
    loadout.themeIcon = &kit.image("themeIcon", &themeBox, k_centre, {-190, 0}, {100, 100}, colour::k_white);
    loadout.themeNameDisplay = &text(kit, "themeNameDisplay", &themeBox, k_centre, {40, 0}, {380, 70}, "", 38.0f);
    Object& themeSelect = kit.ui("themeSelect", &themeBox, k_centre, Vec2{0.0f}, {k_canvasWidth, 120});
    arrows(kit, &themeSelect, "Theme", "ChangeTheme", 0, [l = &loadout](int d) { l->ChangeTheme(d); });
    loadout.themeSelect = &themeSelect;

    Object& powerups = kit.ui("powerupSelect", &canvas, k_centre, {0, -190}, {k_canvasWidth, 120});
    loadout.powerupIcon = &kit.image("powerupIcon", &powerups, k_centre, {-60, 0}, {100, 100}, colour::k_white);
    loadout.powerupCount = &text(kit, "powerupCount", &powerups, k_centre, {70, 0}, {120, 70}, "", 40.0f);
    loadout.noItemIcon = "icon_no_item";
    arrows(kit, &powerups, "Powerup", "ChangeConsumable", 0, [l = &loadout](int d) { l->ChangeConsumable(d); });
    loadout.powerupSelect = &powerups;

    loadout.runButton = &action(kit, "runButton", &canvas, k_bottom, {0, 330}, {420, 140}, LoadoutState::k_LoadingLabel,
                                colour::k_green, "StartGame", [l = &loadout] { l->StartGame(); });
    action(kit, "LeaderboardButton", &canvas, k_bottom, {-230, 170}, {210, 100}, "SCORES", k_blue, "Openleaderboard",
           [l = &loadout] { l->Openleaderboard(); });
    action(kit, "StoreButton", &canvas, k_bottom, {0, 170}, {210, 100}, "SHOP", k_gold, "GoToStore",
           [l = &loadout] { l->GoToStore(); });
    Button& missionsButton =
        kit.button("MissionsButton", &canvas, k_bottom, {230, 170}, {210, 100}, "MISSIONS", k_violet);
    Button& settingsButton = kit.button("SettingsButton", &canvas, k_topRight, {-70, -70}, {100, 100}, "=", k_grey);

    Leaderboard& board = buildLeaderboard(kit, "leaderboard", &canvas, {0, 0}, {680, 1000}, 10, false);
    action(kit, "CloseLeaderboardButton", &board.object(), k_centre, {0, -440}, {300, 90}, "CLOSE", k_grey, "Close",
           [b = &board] { b->Close(); });
    board.object().setActive(false);
    loadout.leaderboard = &board;

    MissionUI& missions = buildMissionPopup(kit, &canvas, "CloseMissionsButton");
    missionsButton.onClick.bind("Open", [m = &missions] { m->Open(); });
    loadout.missionPopup = &missions;

    // The settings: three volumes and the data wipe behind a confirmation.
    Object& settings = kit.backdrop("SettingPopup", &canvas, Vec4(Vec3(colour::k_panel), 0.96f));
    auto& popup = settings.addComponent<SettingPopup>();
    popup.mixer = kit.audio.findMixer(k_mixerName);
    popup.loadoutState = &loadout;
    text(kit, "SettingsTitle", &settings, k_centre, {0, 420}, {640, 90}, "Settings", 56.0f);
    auto slider = [&](const std::string& name, const std::string& caption, float y, std::function<void(float)> call) {
        text(kit, name + "Label", &settings, k_centre, {0, y + 60}, {560, 60}, caption, 34.0f);
        Object& o = kit.ui(name, &settings, k_centre, {0, y}, {560, 60});
        o.addComponent<Image>(k_grey);
        auto& s = o.addComponent<Slider>();
        s.onValueChanged.bind(name, std::move(call));
        return &s;
    };
    popup.masterSlider =
        slider("MasterVolumeChangeValue", "Volume", 220, [p = &popup](float v) { p->MasterVolumeChangeValue(v); });
    popup.musicSlider =
        slider("MusicVolumeChangeValue", "Music", 60, [p = &popup](float v) { p->MusicVolumeChangeValue(v); });
    popup.masterSFXSlider = slider("MasterSFXVolumeChangeValue", "Sounds", -100,
                                   [p = &popup](float v) { p->MasterSFXVolumeChangeValue(v); });
    action(kit, "DeleteDataButton", &settings, k_centre, {0, -260}, {380, 100}, "DELETE DATA", colour::k_red,
           "DeleteData", [p = &popup] { p->DeleteData(); });
    action(kit, "CloseSettingsButton", &settings, k_centre, {0, -420}, {320, 100}, "CLOSE", k_grey, "Close",
           [p = &popup] { p->Close(); });
    Object& confirm = kit.backdrop("confirmationPopup", &settings, Vec4(Vec3(k_dark), 0.98f));
    auto& confirmation = confirm.addComponent<DataDeleteConfirmation>();
    text(kit, "ConfirmText", &confirm, k_centre, {0, 200}, {600, 140}, "Delete every coin, character and mission?",
         36.0f);
    action(kit, "ConfirmButton", &confirm, k_centre, {0, 0}, {320, 110}, "DELETE", colour::k_red, "Confirm",
           [c = &confirmation] { c->Confirm(); });
    action(kit, "DenyButton", &confirm, k_centre, {0, -160}, {320, 110}, "KEEP", k_grey, "Deny",
           [c = &confirmation] { c->Deny(); });
    confirm.setActive(false);
    popup.confirmationPopup = &confirmation;
    settingsButton.onClick.bind("Open", [p = &popup] { p->Open(); });
    settings.setActive(false);

    canvas.setActive(false);
}

void buildRunScreen(Kit& kit, Object& ui, GameState& game, CharacterInputController& controller) {
    Object& canvas = kit.fill("GameCanvas", &ui);
    game.canvas = &canvas;

    Object& whole = kit.fill("wholeUI", &canvas);
    game.wholeUI = &whole;
    kit.image("CoinIcon", &whole, k_topLeft, {50, -50}, {56, 56}, k_gold, runnerui::k_coinSprite);
    game.coinText = &text(kit, "coinText", &whole, k_topLeft, {160, -50}, {160, 60}, "0", 40.0f);
    kit.image("PremiumIcon", &whole, k_topLeft, {50, -120}, {56, 56}, k_violet, runnerui::k_premiumSprite);
    game.premiumText = &text(kit, "premiumText", &whole, k_topLeft, {160, -120}, {160, 60}, "0", 40.0f);
    game.scoreText = &text(kit, "scoreText", &whole, k_top, {0, -50}, {280, 70}, "0", 52.0f);
    game.multiplierText = &text(kit, "multiplierText", &whole, k_top, {0, -115}, {200, 56}, "x 1", 36.0f, k_gold);
    game.distanceText = &text(kit, "distanceText", &whole, k_top, {0, -170}, {200, 50}, "0m", 32.0f);

    Object& lives = kit.ui("lifeRectTransform", &whole, k_topRight, {-180, -130}, {210, 60});
    for (int i = 0; i < GameState::k_MaxLives; ++i)
        kit.image("Heart" + std::to_string(i + 1), &lives, {0.0f, 0.5f}, {35.0f + 70.0f * static_cast<float>(i), 0},
                  {60, 60}, colour::k_red, "icon_heart");
    game.lifeRectTransform = &lives;

    game.countdownText = &text(kit, "countdownText", &whole, k_centre, {0, 150}, {300, 240}, "", 200.0f);
    // The countdown beeps: its object shows when a countdown begins, which plays the clip.
    Object& countdown = game.countdownText->object();
    auto& beeps = countdown.addComponent<AudioSource>(&kit.audio.makeClip(k_countdownSound, k_countdownClipLength));
    beeps.playOnAwake = false;
    countdown.addComponent<CountdownSound>();

    Object& zone = kit.ui("powerupZone", &whole, {0.0f, 0.5f}, {70, 0}, {120, 500});
    zone.addComponent<VerticalLayout>().spacing = 10.0f;
    game.powerupZone = &zone;

    // The held power-up: a button that uses it, shown only while one is held.
    Button& held = kit.button("InventoryButton", &whole, {1.0f, 0.0f}, {-100, 120}, {150, 150}, "", k_gold);
    held.onClick.bind("UseInventory", [c = &controller] { c->UseInventory(); });
    game.inventoryIcon = &kit.image("inventoryIcon", &held.object(), k_centre, {0, 0}, {110, 110}, colour::k_white);
    game.inventoryIcon->raycastTarget = false;
    held.object().setActive(false);

    game.pauseButton = &action(kit, "pauseButton", &canvas, k_topRight, {-60, -50}, {90, 90}, "II", k_grey, "Pause",
                               [g = &game] { g->Pause(); });

    Object& pause = kit.backdrop("pauseMenu", &canvas, Vec4(Vec3(colour::k_panel), 0.9f));
    text(kit, "PausedLabel", &pause, k_centre, {0, 300}, {600, 100}, "Paused", 64.0f);
    action(kit, "ResumeButton", &pause, k_centre, {0, 60}, {380, 130}, "RESUME", colour::k_green, "Resume",
           [g = &game] { g->Resume(); });
    action(kit, "QuitButton", &pause, k_centre, {0, -120}, {380, 110}, "QUIT", k_grey, "QuitToLoadout",
           [g = &game] { g->QuitToLoadout(); });
    pause.setActive(false);
    game.pauseMenu = &pause;

    // The second chance: premium for another life, or on to the game over.
    Object& popup = kit.backdrop("gameOverPopup", &canvas, Vec4(Vec3(colour::k_panel), 0.92f));
    text(kit, "SecondChanceLabel", &popup, k_centre, {0, 360}, {640, 100}, "Second chance?", 56.0f);
    kit.image("PremiumOwnedIcon", &popup, k_centre, {-80, 220}, {70, 70}, k_violet, runnerui::k_premiumSprite);
    game.premiumCurrencyOwned = &text(kit, "premiumCurrencyOwned", &popup, k_centre, {40, 220}, {160, 70}, "0", 48.0f);
    game.premiumForLifeButton = &action(kit, "premiumForLifeButton", &popup, k_centre, {0, 40}, {440, 130},
                                        std::to_string(GameState::k_PremiumForLife) + " PREMIUM: LIFE", k_violet,
                                        "PremiumForLife", [g = &game] { g->PremiumForLife(); });
    Button& ads = kit.button("adsForLifeButton", &popup, k_centre, {0, -120}, {440, 110}, "WATCH FOR A LIFE", k_blue);
    game.adsForLifeButton = &ads.object();
    action(kit, "DeclineButton", &popup, k_centre, {0, -300}, {440, 110}, "NO, THANKS", k_grey, "ShowRewardedAd",
           [g = &game] { g->ShowRewardedAd(); });
    popup.setActive(false);
    game.gameOverPopup = &popup;

    // One running power-up's icon: its picture over a bar that empties as it runs out.
    Object& templates = kit.object("PowerupIconTemplates", &canvas);
    templates.setActive(false);
    Object& icon = kit.ui("PowerupIconTemplate", &templates, k_top, {0, 0}, {110, 130});
    auto& powerupIcon = icon.addComponent<PowerupIcon>();
    powerupIcon.icon = &kit.image("icon", &icon, k_top, {0, -50}, {100, 100}, colour::k_white);
    Object& bar = kit.ui("slider", &icon, k_bottom, {0, 10}, {100, 16});
    bar.addComponent<Image>(k_gold);
    powerupIcon.slider = &bar.addComponent<Slider>();
    powerupIcon.slider->interactable = false;
    game.PowerupIconTemplate = &icon;

    canvas.setActive(false);
}

void buildGameOverScreen(Kit& kit, Object& ui, GameOverState& over) {
    Object& canvas = kit.backdrop("GameOverCanvas", &ui, Vec4(Vec3(k_dark), 0.85f));
    over.canvas = &canvas;
    text(kit, "GameOverLabel", &canvas, k_top, {0, -120}, {640, 110}, "Game over", 72.0f);
    over.miniLeaderboard = &buildLeaderboard(kit, "miniLeaderboard", &canvas, {0, 180}, {660, 420}, 3, true);
    text(kit, "NameHint", &canvas, k_centre, {0, -60}, {640, 50}, "Type your name on the gold row", 28.0f);

    action(kit, "RunAgainButton", &canvas, k_centre, {0, -180}, {420, 130}, "RUN AGAIN", colour::k_green, "RunAgain",
           [o = &over] { o->RunAgain(); });
    action(kit, "LoadoutButton", &canvas, k_centre, {0, -340}, {420, 110}, "LOADOUT", k_blue, "GoToLoadout",
           [o = &over] { o->GoToLoadout(); });
    action(kit, "FullLeaderboardButton", &canvas, k_bottom, {-170, 110}, {300, 100}, "SCORES", k_blue,
           "OpenLeaderboard", [o = &over] { o->OpenLeaderboard(); });
    action(kit, "GameOverStoreButton", &canvas, k_bottom, {170, 110}, {300, 100}, "SHOP", k_gold, "GoToStore",
           [o = &over] { o->GoToStore(); });

    Leaderboard& full = buildLeaderboard(kit, "fullLeaderboard", &canvas, {0, 0}, {680, 1000}, 10, false);
    action(kit, "CloseFullLeaderboardButton", &full.object(), k_centre, {0, -440}, {300, 90}, "CLOSE", k_grey, "Close",
           [b = &full] { b->Close(); });
    full.object().setActive(false);
    over.fullLeaderboard = &full;
    over.missionPopup = &buildMissionPopup(kit, &canvas, "CloseGameOverMissionsButton");
    canvas.setActive(false);
}

void buildMain(Scene& scene) {
    Kit kit(scene);
    const RunWorld world = buildRunWorld(kit.scene);
    buildMusic(kit);

    // The loadout's pedestal and backdrop.
    // The model stands over the middle of the screen, between its name and the choosers.
    const Vec3 pedestalAt(0.0f, 2.6f, 1.0f);
    Object& pedestal = kit.object("charPosition", nullptr, pedestalAt);
    auto& menuSky = kit.object("menuSkyMeshFilter").addComponent<MeshFilter>();
    auto& ground = kit.object("UIGroundFilter").addComponent<MeshFilter>();
    // the pedestal itself shows with the loadout's ground only
    kit.shape("Pedestal", &ground.object(), ShapeKind::Disc, pedestalAt - Vec3(0.0f, 0.06f, 0.0f),
              Vec3(1.5f, 0.12f, 1.5f), Vec4(0.93f, 0.93f, 0.96f, 1.0f));
    kit.shape("PedestalRim", &ground.object(), ShapeKind::Disc, pedestalAt - Vec3(0.0f, 0.16f, 0.0f),
              Vec3(1.7f, 0.1f, 1.7f), Vec4(0.25f, 0.42f, 0.78f, 1.0f));

    Object& ui = kit.object("Canvas");
    ui.addComponent<Canvas>();
    // Space uses the held power-up; Esc closes the popup on top, else pauses or resumes the run;
    // Enter resumes, runs again or starts the run.
    auto& keys = ui.addComponent<KeyMap>();
    keys.bind(ControlKey::Space, {"UseInventory"});
    keys.bind(ControlKey::Escape, {"Deny", "Close", "Resume", "Pause"});
    keys.bind(ControlKey::Enter, {"Resume", "RunAgain", "StartGame"});

    // The states come before the manager, whose enable enters the first of them.
    auto& loadout = kit.object("Loadout").addComponent<LoadoutState>();
    auto& game = kit.object("Game").addComponent<GameState>();
    auto& over = kit.object("GameOver").addComponent<GameOverState>();

    loadout.charPosition = &pedestal.transform();
    loadout.skyMeshFilter = &menuSky;
    loadout.UIGroundFilter = &ground;
    loadout.menuTheme = k_menuTheme;
    buildLoadoutScreen(kit, ui, loadout);

    game.trackManager = world.track;
    game.gameTheme = k_gameTheme;
    buildRunScreen(kit, ui, game, *world.controller);
    // The runner's sounds play through the mixer's sound-effects group, under the Sounds slider.
    if (AudioMixer* mixer = kit.audio.findMixer(k_mixerName))
        if (AudioMixerGroup* effects = mixer->findGroup("Master/SFX")) {
            for (AudioSource* source : world.sounds) source->setOutputGroup(effects);
            game.countdownText->object().getComponent<AudioSource>()->setOutputGroup(effects);
        }

    over.trackManager = world.track;
    over.gameOverTheme = k_gameOverTheme;
    buildGameOverScreen(kit, ui, over);

    auto& manager = kit.object("GameManager").addComponent<GameManager>();
    manager.states = {&loadout, &game, &over};
    manager.m_ConsumableDatabase = world.database;
}

}  // namespace

void registerRunnerScenes(Engine& engine) {
    engine.registerScene(runnerFirstSceneName(), buildRunnerStart);
    engine.registerScene(runnerMainSceneName(), buildMain);

}  // namespace ju

}  // namespace ju::scenes
