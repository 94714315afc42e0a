#pragma once
// One row of a shop list (also the accessory list's header row): what the row shows and its buy
// button. The lists fill it; the row itself holds no rules.

#include <string>

#include "platform/component.h"

namespace ju {
class Button;
class Image;
class Label;
}  // namespace ju

namespace ju::runner {

class ShopItemListItem : public ComponentOf<ShopItemListItem> {
public:
    static constexpr const char* k_className = "ShopItemListItem";

    // ---- editor-assigned ----
    Image* icon = nullptr;
    /// the item's name (on a header row: the character's name)
    Label* nameText = nullptr;
    /// price in coins
    Label* pricetext = nullptr;
    /// price in premium currency; its parent is hidden when the item has no premium price
    Label* premiumText = nullptr;
    /// its first child carries the button's label
    Button* buyButton = nullptr;
    /// how many the player holds (power-ups only)
    Label* countText = nullptr;
    /// button sprites of a buyable and of an owned row
    std::string buyButtonSprite;
    std::string disabledButtonSprite;

    void visitFields(FieldVisitor& v) override;
};

}  // namespace ju::runner
