// The scenes around the contest: "Launch" (the app's first scene: a title and a fade),
// "MainMenu" (play, settings with the name entry, the loading overlay), "StartingLoad" and
// "GameReloader" (a loading screen each while the contest loads). Texts follow the device
// locale's language: German for de, English otherwise.

#include <string>
#include <string_view>

#include "flow/game_reloader.h"
#include "flow/game_starter.h"
#include "flow/launching_scrpt_jmp_up.h"
#include "flow/main_menu_script.h"
#include "platform/key_map.h"
#include "scenes/fade_in.h"
#include "scenes/game_scenes.h"
#include "scenes/scene_kit.h"

using namespace ju::flow;

namespace ju::scenes {

namespace {

constexpr Vec2 k_centre{0.5f, 0.5f};
constexpr Vec4 k_black{0.0f, 0.0f, 0.0f, 1.0f};
constexpr Vec4 k_sky{0.36f, 0.62f, 0.92f, 1.0f};
constexpr Vec4 k_blue{0.20f, 0.45f, 0.95f, 1.0f};
constexpr Vec4 k_grey{0.45f, 0.47f, 0.52f, 1.0f};
constexpr Vec4 k_fieldBack{0.95f, 0.95f, 0.97f, 1.0f};

/// Every text the flow scenes show, in one language.
struct FlowTexts {
    const char* title;
    const char* play;
    const char* settings;
    const char* yourName;
    const char* save;
    const char* close;
    const char* saved;
    const char* loading[3];
};

constexpr FlowTexts k_english{"JumpUp", "PLAY",  "SETTINGS",    "Your name",
                              "SAVE",   "CLOSE", "Name saved!", {"Loading.", "Loading..", "Loading..."}};
constexpr FlowTexts k_german{"JumpUp",    "SPIELEN",    "EINSTELLUNGEN",     "Dein Name",
                             "SPEICHERN", "SCHLIESSEN", "Name gespeichert!", {"Lädt.", "Lädt..", "Lädt..."}};

const FlowTexts& textsFor(const Scene& scene) {
    const std::string& locale = scene.engine().app().locale();
    const std::string_view language = std::string_view(locale).substr(0, locale.find('_'));
    return language == "de" ? k_german : k_english;
}

Object& canvas(Kit& kit) {
    Object& c = kit.object("Canvas");
    c.addComponent<Canvas>();
    return c;
}

void buildLaunch(Scene& scene) {
    Kit kit(scene);
    const FlowTexts& texts = textsFor(scene);
    Object& ui = canvas(kit);
    kit.backdrop("Splash", &ui, k_sky);
    kit.label("TitleLabel", &ui, k_centre, {0, 120}, {600, 120}, texts.title, 96.0f, colour::k_white);
    // The second before the menu loads: the title darkens toward black rather than cutting to it,
    // and still shows faintly when the menu takes over.
    Object& fade = kit.backdrop("FadOutWindowPass", &ui, Vec4(Vec3(k_black), 0.85f));
    fade.addComponent<FadeIn>().duration = 1.0f;
    fade.setActive(false);

    auto& launch = kit.object("LaunchingScrptJmpUp").addComponent<LaunchingScrptJmpUp>();
    launch.FadOutWindowPass = &fade;
}

void buildMainMenu(Scene& scene) {
    Kit kit(scene);
    const FlowTexts& texts = textsFor(scene);
    auto& menu = kit.object("MainMenuScript").addComponent<MainMenuScript>();
    Object& ui = canvas(kit);

    kit.backdrop("MenuBackground", &ui, k_sky);
    kit.label("TitleLabel", &ui, k_centre, {0, 360}, {600, 120}, texts.title, 96.0f, colour::k_white);
    Button& play = kit.button("PlayButton", &ui, k_centre, {0, 0}, {380, 140}, texts.play, colour::k_green);
    play.onClick.bind("PlayButtonMainMenuFunc", [m = &menu] { m->PlayButtonMainMenuFunc(); });
    ui.addComponent<KeyMap>().bind(ControlKey::Enter, {"PlayButtonMainMenuFunc"});
    Button& settings = kit.button("SettingsButton", &ui, k_centre, {0, -200}, {380, 110}, texts.settings, k_blue);
    settings.onClick.bind("SettingsPageOnFunc", [m = &menu] { m->SettingsPageOnFunc(); });

    // The settings page covers the whole menu while it is open.
    // Opaque: the menu's buttons do not show through the name page.
    Object& page = kit.backdrop("SettingsPanelPass", &ui, Vec4(Vec3(colour::k_panel), 1.0f));
    kit.label("YourNameLabel", &page, k_centre, {0, 260}, {560, 70}, texts.yourName, 44.0f, colour::k_white);
    Object& fieldObject = kit.ui("PassingNameTextInput", &page, k_centre, {0, 150}, {560, 100});
    fieldObject.addComponent<Image>(k_fieldBack);
    auto& field = fieldObject.addComponent<InputField>();
    field.characterLimit = 16;
    Button& save = kit.button("SaveNameButton", &page, k_centre, {0, 0}, {320, 110}, texts.save, colour::k_green);
    save.onClick.bind("PlayerNameUpdateButtonFunc", [m = &menu] { m->PlayerNameUpdateButtonFunc(); });
    Button& close = kit.button("CloseSettingsButton", &page, k_centre, {0, -150}, {320, 110}, texts.close, k_grey);
    close.onClick.bind("SettingPageOffFunc", [m = &menu] { m->SettingPageOffFunc(); });
    Label& done =
        kit.label("DoneTextNameUpdate", &page, k_centre, {0, -290}, {560, 70}, texts.saved, 40.0f, colour::k_green);
    done.object().setActive(false);
    page.setActive(false);

    // The loading overlay, over everything; its first label shows when it opens.
    Object& loading = kit.backdrop("LoadigPanel", &ui, k_black);
    Object* labels[3];
    for (int i = 0; i < 3; ++i) {
        labels[i] = &kit.label("Loadingtxt" + std::to_string(i + 1), &loading, k_centre, {0, 0}, {500, 90},
                               texts.loading[i], 56.0f, colour::k_white)
                         .object();
    }
    labels[1]->setActive(false);
    labels[2]->setActive(false);
    loading.setActive(false);

    menu.Loadingtxt1 = labels[0];
    menu.Loadingtxt2 = labels[1];
    menu.Loadingtxt3 = labels[2];
    menu.LoadigPanel = &loading;
    menu.SettingsPanelPass = &page;
    menu.DoneTextNameUpdate = &done.object();
    menu.PassingNameTextInput = &field;
}

/// what the player sees for the moment the contest takes to load
void loadingScreen(Kit& kit, const FlowTexts& texts) {
    Object& ui = canvas(kit);
    kit.backdrop("LoadingBackground", &ui, k_black);
    kit.label("LoadingLabel", &ui, k_centre, {0, 0}, {500, 90}, texts.loading[2], 56.0f, colour::k_white);
}

void buildStartingLoad(Scene& scene) {
    Kit kit(scene);
    loadingScreen(kit, textsFor(scene));
    kit.object("GameStarter").addComponent<GameStarter>();
}

void buildGameReloader(Scene& scene) {
    Kit kit(scene);
    loadingScreen(kit, textsFor(scene));
    kit.object("GameReloader").addComponent<GameReloader>();
}

}  // namespace

const char* launchSceneName() { return "Launch"; }

void registerFlowScenes(Engine& engine) {
    engine.registerScene(launchSceneName(), buildLaunch);
    engine.registerScene("MainMenu", buildMainMenu);
    engine.registerScene("StartingLoad", buildStartingLoad);
    engine.registerScene("GameReloader", buildGameReloader);

}  // namespace ju

}  // namespace ju::scenes
