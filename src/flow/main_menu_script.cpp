#include "flow/main_menu_script.h"

#include "flow/name_case.h"
#include "platform/engine.h"
#include "platform/field.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace ju::flow {

void MainMenuScript::visitFields(FieldVisitor& v) {
    JU_FIELD(v, Loadingtxt1);
    JU_FIELD(v, Loadingtxt2);
    JU_FIELD(v, Loadingtxt3);
    JU_FIELD(v, LoadigPanel);
    JU_FIELD(v, SettingsPanelPass);
    JU_FIELD(v, DoneTextNameUpdate);
    JU_FIELD(v, PassingNameTextInput);
    JU_FIELD(v, FirstTimeStartGate);
    JU_FIELD(v, passingSaveName);
}

void MainMenuScript::onStart() {
    Prefs& store = engine().prefs();
    // Copied before the store is set to 1, so the field still reads 0 throughout the first visit
    // to the menu.
    FirstTimeStartGate = store.getInt("FirstTimeNameUpdateGate");
    store.setInt("GameOverGate", 0);
    if (FirstTimeStartGate != 0) return;

    // The very first start of the app: the player meets the name entry before anything else.
    SettingsPanelPass->setActive(true);
    store.setString("PlayerNameUpdate", "You");
    store.setInt("FirstTimeNameUpdateGate", 1);
    store.setInt("GameOverGate", 0);
}

void MainMenuScript::PlayButtonMainMenuFunc() {
    // A second press runs a second roller beside the first; both end in the same load.
    startSequence("LodaingLabelsRollerFunc", LodaingLabelsRollerFunc());
}

void MainMenuScript::SettingsPageOnFunc() {
    // Hides the confirmation left over from an earlier save before the page is shown again.
    DoneTextNameUpdate->setActive(false);
    PassingNameTextInput->setText(engine().prefs().getString("PlayerNameUpdate"));
    SettingsPanelPass->setActive(true);
}

void MainMenuScript::SettingPageOffFunc() { SettingsPanelPass->setActive(false); }

void MainMenuScript::PlayerNameUpdateButtonFunc() {
    const std::string typed = PassingNameTextInput->text();
    // A view into typed, so typed must stay alive and unchanged while it is used.
    const std::string_view first = flow::firstCharacter(typed);
    // An empty field has no first character: nothing is stored and nothing confirmed.
    if (first.empty()) return;
    passingSaveName = flow::toUpperCase(first, engine().app().locale());

    // Cut by the bytes of the typed character, not of its capital, as the lengths may differ:
    // "élan" drops two bytes and becomes "Élan".
    const std::string rest = typed.substr(first.size());
    PassingNameTextInput->setText(rest);
    PassingNameTextInput->setText(passingSaveName + rest);

    Prefs& store = engine().prefs();
    // Taken from the field and not from the built string, so the store holds what the field shows
    // even if the field altered the text.
    store.setString("PlayerNameUpdate", PassingNameTextInput->text());
    PassingNameTextInput->setText(store.getString("PlayerNameUpdate"));
    DoneTextNameUpdate->setActive(true);
}

Sequence MainMenuScript::LodaingLabelsRollerFunc() {
    LoadigPanel->setActive(true);
    // The labels change at 1, 2 and 3 s; the load follows half a second after the last change.
    for (int step = 1; step <= 3; ++step) {
        co_await wait(1.0);
        rollLoadingLabels(step, *Loadingtxt1, *Loadingtxt2, *Loadingtxt3);
    }
    co_await wait(0.5);
    engine().loadSceneAsync("StartingLoad");
}

}  // namespace ju::flow
