/*
 * Exposes the icon's count label and picture to field visitors.
 */
#include "runner/ui/consumable_icon.h"

#include "platform/field.h"
#include "platform/ui.h"

namespace ju::runner {

void ConsumableIcon::visitFields(FieldVisitor& v) {
    JU_FIELD(v, numberTxt);
    JU_FIELD(v, iconImg);
}

}  // namespace ju::runner
