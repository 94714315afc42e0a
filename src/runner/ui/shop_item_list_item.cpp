/*
 * Passes the row's widgets and its two button sprite names to a field visitor, each under the same
 * key as its member.
 */
#include "runner/ui/shop_item_list_item.h"

#include "platform/field.h"
#include "platform/ui.h"

namespace ju::runner {

void ShopItemListItem::visitFields(FieldVisitor& v) {
    visit(v, "icon", icon);
    visit(v, "nameText", nameText);
    visit(v, "pricetext", pricetext);
    visit(v, "premiumText", premiumText);
    visit(v, "buyButton", buyButton);
    visit(v, "countText", countText);
    visit(v, "buyButtonSprite", buyButtonSprite);
    visit(v, "disabledButtonSprite", disabledButtonSprite);
}

}  // namespace ju::runner
