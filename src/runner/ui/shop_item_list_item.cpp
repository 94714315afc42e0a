/*
 * Passes the row's widget links and its two button sprite names to a field visitor; the row has no
 * other behaviour.
 */
#include "runner/ui/shop_item_list_item.h"

#include "platform/field.h"
#include "platform/ui.h"

namespace ju::runner {

void ShopItemListItem::visitFields(FieldVisitor& v) {
    JU_FIELD(v, icon);
    JU_FIELD(v, nameText);
    JU_FIELD(v, pricetext);
    JU_FIELD(v, premiumText);
    JU_FIELD(v, buyButton);
    JU_FIELD(v, countText);
    JU_FIELD(v, buyButtonSprite);
    JU_FIELD(v, disabledButtonSprite);
}

}  // namespace ju::runner
