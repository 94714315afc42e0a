/*
 * Lists the icon's label and image by name for a field visitor.
 */
#include "runner/ui/consumable_icon.h"

#include "platform/field.h"
#include "platform/ui.h"

namespace ju::runner {

void ConsumableIcon::visitFields(FieldVisitor& v) {
    visit(v, "numberTxt", numberTxt);
    visit(v, "iconImg", iconImg);
}

}  // namespace ju::runner
