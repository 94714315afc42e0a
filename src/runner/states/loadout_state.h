#pragma once
// The loadout screen, the runner mode's first state ("Loadout"): the chosen character turning
// on its pedestal, the owned characters, accessories, themes and power-ups to step through, the
// leaderboard, the missions, the shop and the run button.
//
// The run button stays disabled until the character and theme catalogues have loaded and the
// shown character and theme are found in them. A character or theme the loaded catalogue lacks
// falls back to the first owned one (logged); when that is missing too, or a catalogue failed to
// load, the button stays disabled and says so.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "runner/data/consumable_type.h"
#include "runner/states/a_state.h"

namespace ju {
class Button;
class Image;
class Label;
class MeshFilter;
class Object;
class Transform;
}  // namespace ju

namespace ju::runner {

class Character;
class Leaderboard;
class Modifier;
class MissionUI;
class ThemeData;

class LoadoutState : public ComponentOf<LoadoutState, AState> {
public:
    static constexpr const char* k_className = "LoadoutState";
    static constexpr float k_CharacterRotationSpeed = 45.0f;  ///< the model's turn (degrees/s)
    static constexpr const char* k_ShopSceneName = "shop";
    /// pedestal x when the character has owned accessories (units)
    static constexpr float k_OwnedAccessoriesCharacterOffset = -0.1f;
    /// the label the run button shows once it can be pressed
    static constexpr const char* k_RunLabel = "Run!";
    static constexpr const char* k_LoadingLabel = "Loading...";
    /// the run button's label when a catalogue failed to load
    static constexpr const char* k_ContentFailedLabel = "Content failed to load";
    /// the run button's label when the game was started without its content folder
    static constexpr const char* k_ContentMissingLabel = "Content not found";

    // ---- editor-assigned ----
    Object* inventoryCanvas = nullptr;
    Label* charNameDisplay = nullptr;
    /// the character arrows; shown with more than one owned character
    Object* charSelect = nullptr;
    /// the pedestal the model stands on
    Transform* charPosition = nullptr;
    Label* themeNameDisplay = nullptr;
    /// the theme arrows; shown with more than one owned theme
    Object* themeSelect = nullptr;
    Image* themeIcon = nullptr;
    /// the power-up chooser; shown once the player has held any power-up
    Object* powerupSelect = nullptr;
    Image* powerupIcon = nullptr;
    Label* powerupCount = nullptr;
    /// sprite shown when no power-up is chosen
    std::string noItemIcon;
    /// the accessory chooser; shown when the shown character has owned accessories
    Object* accessoriesSelector = nullptr;
    Label* accesoryNameDisplay = nullptr;
    Image* accessoryIconDisplay = nullptr;
    Leaderboard* leaderboard = nullptr;
    MissionUI* missionPopup = nullptr;
    /// starts the run; its first child carries the label
    Button* runButton = nullptr;
    /// the menu backdrop's sky and ground, which take the chosen theme's meshes; optional
    MeshFilter* skyMeshFilter = nullptr;
    MeshFilter* UIGroundFilter = nullptr;
    /// music of the menu (clip name)
    std::string menuTheme;

    void visitFields(FieldVisitor& v) override;

    // ---- as a state ----
    void Enter(AState* from) override;
    void Exit(AState* to) override;
    void Tick() override;
    std::string GetName() const override { return std::string(states::k_loadout); }
    /// called by the loop every frame after the sequences, in which the catalogues load: while
    /// this is the top state the run button enables in the very frame they report loaded, not
    /// one frame later in the next tick
    void onLateFrame() override;

    // ---- buttons ----
    /// steps through the owned characters (+1 or -1), wrapping, and rebuilds the model
    void ChangeCharacter(int dir);
    /// steps through the shown character's owned accessories and no accessory, wrapping
    void ChangeAccessory(int dir);
    /// steps through the owned themes, wrapping
    void ChangeTheme(int dir);
    /// steps to the next power-up type the player holds, or none
    void ChangeConsumable(int dir);
    /// opens the shop on top of this scene
    void GoToStore();
    /// the full leaderboard, without the player's row
    void Openleaderboard();
    /// the first start moves the first-use level from 1 to 2 (saved); then the run
    void StartGame();
    /// redoes the power-up, character and theme displays
    void Refresh();
    /// the rules of the next run (a plain run unless set)
    void SetModifier(std::shared_ptr<Modifier> modifier) { m_CurrentModifier = std::move(modifier); }

    // ---- what the screen shows ----
    ConsumableType powerupToUse() const { return m_PowerupToUse; }
    Object* characterModel() const { return m_Character; }
    int usedAccessory() const { return m_UsedAccessory; }
    const std::vector<int>& ownedAccessories() const { return m_OwnedAccesories; }
    /// why the run cannot start ("" while loading or once it can)
    const std::string& contentError() const { return m_ContentError; }

private:
    /// What a look-up of the shown character or theme found.
    enum class Lookup {
        Found,    ///< the entry is there
        Waiting,  ///< the catalogue has not loaded yet
        Missing,  ///< the loaded catalogue has neither the entry nor the first owned one
    };

    void PopulatePowerup();
    Sequence PopulateCharacters();
    Sequence PopulateTheme();
    void SetupAccessory();
    Lookup findCharacter(Character*& found);
    Lookup findTheme(ThemeData*& found);
    void failContent(std::string message);
    void updateRunButton();

    ConsumableType m_PowerupToUse = ConsumableType::NONE;
    int32_t m_UsedPowerupIndex = 0;
    Object* m_Character = nullptr;
    std::vector<int> m_OwnedAccesories;
    int32_t m_UsedAccessory = -1;
    bool m_IsLoadingCharacter = false;
    std::string m_ContentError;
    std::shared_ptr<Modifier> m_CurrentModifier;
    /// the rendering layer the model is drawn on
    int32_t k_UILayer = 5;
};

}  // namespace ju::runner
