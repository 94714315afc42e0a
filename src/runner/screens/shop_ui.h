#pragma once
// The shop scene's controller: opens on the power-up tab, switches tabs, shows the purse and
// closes itself, handing the screen back to the loadout.

#include <string_view>

#include "platform/component.h"

namespace ju {
class Label;
}

namespace ju::runner {

class ConsumableDatabase;
class ShopList;

class ShopUI : public ComponentOf<ShopUI> {
public:
    static constexpr const char* k_className = "ShopUI";
    /// the shop's own scene, loaded over the runner's
    static constexpr const char* k_ShopSceneName = "shop";

    // ---- editor-assigned ----
    ConsumableDatabase* consumableDatabase = nullptr;
    ShopList* itemList = nullptr;
    ShopList* characterList = nullptr;
    ShopList* accessoriesList = nullptr;
    ShopList* themeList = nullptr;
    /// the player's coins and premium currency
    Label* coinCounter = nullptr;
    Label* premiumCounter = nullptr;

    void visitFields(FieldVisitor& v) override;
    /// called by the engine on the shop's first frame: player data, catalogues, the power-up tab
    void onStart() override;
    /// called by the loop every frame: the purse
    void onFrame() override;

    void OpenItemList() { open(itemList); }
    void OpenCharacterList() { open(characterList); }
    void OpenThemeList() { open(themeList); }
    void OpenAccessoriesList() { open(accessoriesList); }
    /// loads that scene at once, replacing everything
    void LoadScene(std::string_view name);
    /// unloads the shop; the loadout screen, when it is on top, shows what was bought
    void CloseScene();

    ShopList* openList() const { return m_OpenList; }

private:
    void open(ShopList* list);

    ShopList* m_OpenList = nullptr;
};

}  // namespace ju::runner
