#pragma once
// The shop's four tabs. Each list rebuilds its rows from the catalogues and the player data every
// time it opens, so a tab always shows what the player holds now. A row's check only ever
// disables its buy button (too dear, or owned already); rows start as the template makes them.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/component.h"
#include "runner/data/consumable_type.h"

namespace ju {
class Object;
}

namespace ju::runner {

class ShopItemListItem;
class PlayerData;

class ShopList : public Component {
public:
    // ---- editor-assigned ----
    /// the row to copy for each item
    Object* itemTemplate = nullptr;
    /// the container of the rows
    Object* listRoot = nullptr;

    void visitFields(FieldVisitor& v) override;

    /// called by the shop on a tab change and when it starts: rebuild, then show
    void Open();
    /// called by the shop on a tab change: hide, and forget the rows' checks
    void Close();
    /// re-checks every row (after a purchase that changes the player's purse)
    void Refresh();
    /// rebuilds the rows from the catalogue and the player data
    virtual void Populate() = 0;

    /// the rows built by the last Populate (header rows included), in order
    std::vector<ShopItemListItem*> rows() const;

protected:
    PlayerData& playerData() const;
    /// destroys every row and forgets their checks
    void clearRows();
    /// a copy of `rowTemplate` under listRoot, or nullptr when the template has no row component
    ShopItemListItem* addRow(Object& rowTemplate);
    /// icon, name, coin price and premium price of a row, and the buyable button picture
    static void fillRow(ShopItemListItem& row, const std::string& sprite, const std::string& name, int price,
                        int premiumPrice);
    /// binds the row's buy button to `buy` and keeps `check` as the row's refresh; checks it once
    void bindRow(ShopItemListItem& row, std::function<void()> buy, std::function<void()> check);
    /// red prices and a disabled button for what the player cannot pay
    void checkPrices(ShopItemListItem& row, int price, int premiumPrice) const;
    /// a disabled button with the owned picture and "Owned" on it
    static void markOwned(ShopItemListItem& row);
    /// takes the prices from the purse (only an enabled button can ask)
    void pay(int price, int premiumPrice) const;

    /// A character, theme or accessory: owned when the player data's list holds `ownedName`.
    struct OwnedItem {
        std::string sprite;
        std::string name;
        std::string ownedName;
        int price = 0;
        int premiumPrice = 0;
    };
    /// a row that buys the item through `add` and then rebuilds the list or re-checks its rows;
    /// false when the template has no row component
    bool addOwnedRow(Object& rowTemplate, const OwnedItem& item, void (PlayerData::*add)(std::string),
                     const std::vector<std::string> PlayerData::*owned, bool rebuild);

    /// one entry per row
    std::vector<std::function<void()>> m_RefreshCallback;
};

/// Power-ups: they stack, so a row shows how many the player holds and is never "Owned".
class ShopItemList : public ComponentOf<ShopItemList, ShopList> {
public:
    static constexpr const char* k_className = "ShopItemList";
    /// every power-up type in declaration order
    static constexpr std::array<ConsumableType, 6> s_ConsumablesTypes{
        ConsumableType::NONE,          ConsumableType::COIN_MAG,  ConsumableType::SCORE_MULTIPLAYER,
        ConsumableType::INVINCIBILITY, ConsumableType::EXTRALIFE, ConsumableType::MAX_COUNT};
    void Populate() override;
};

class ShopCharacterList : public ComponentOf<ShopCharacterList, ShopList> {
public:
    static constexpr const char* k_className = "ShopCharacterList";
    void Populate() override;
};

class ShopThemeList : public ComponentOf<ShopThemeList, ShopList> {
public:
    static constexpr const char* k_className = "ShopThemeList";
    void Populate() override;
};

/// Accessories by character: a header row per character that has any, then its accessories. An
/// accessory is owned under "<character>:<accessory>", so two characters' hats of one name are
/// bought apart.
class ShopAccessoriesList : public ComponentOf<ShopAccessoriesList, ShopList> {
public:
    static constexpr const char* k_className = "ShopAccessoriesList";
    /// the header row template (editor-assigned)
    Object* headerTemplate = nullptr;

    void visitFields(FieldVisitor& v) override;
    void Populate() override;
};

}  // namespace ju::runner
