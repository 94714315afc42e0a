#pragma once
// The main menu: the first-start set-up (settings page open, default name), the settings page
// where the player names themself, and the loading labels that lead to the loader scene.

#include <cstdint>
#include <string>

#include "platform/component.h"
#include "platform/sequence.h"

namespace ju {
class Object;
class InputField;
}  // namespace ju

namespace ju::flow {

class MainMenuScript : public ju::ComponentOf<MainMenuScript> {
public:
    static constexpr const char* k_className = "MainMenuScript";

    // ---- editor-assigned ----
    /// three loading labels, shown one at a time
    ju::Object* Loadingtxt1 = nullptr;
    ju::Object* Loadingtxt2 = nullptr;
    ju::Object* Loadingtxt3 = nullptr;
    /// the loading overlay
    ju::Object* LoadigPanel = nullptr;
    /// the settings page (name entry)
    ju::Object* SettingsPanelPass = nullptr;
    /// the confirmation shown after a name is saved
    ju::Object* DoneTextNameUpdate = nullptr;
    /// the name entry field
    ju::InputField* PassingNameTextInput = nullptr;

    // ---- state ----
    /// copy of "FirstTimeNameUpdateGate" taken when the menu starts
    int32_t FirstTimeStartGate = 2;
    /// the upper-cased first character of the name being saved
    std::string passingSaveName;

    void visitFields(ju::FieldVisitor& v) override;
    /// called by the engine on the menu's first frame: the first-start check
    void onStart() override;

    /// play button: the loading labels, then the loader scene
    void PlayButtonMainMenuFunc();
    /// settings button: opens the settings page with the stored name
    void SettingsPageOnFunc();
    /// close button of the settings page
    void SettingPageOffFunc();
    /// save button of the settings page: capitalises and stores the name
    void PlayerNameUpdateButtonFunc();

private:
    /// the labels cycle 1, 2, 3, 1 over 3.5 s, then "StartingLoad" loads in the background
    ju::Sequence LodaingLabelsRollerFunc();
};

}  // namespace ju::flow
