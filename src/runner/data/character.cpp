/*
 * Exposes the saved fields of a character and its accessories to the field visitor, and shows the
 * one accessory that the player data has selected.
 */
#include "runner/data/character.h"

#include "platform/animator.h"
#include "platform/field.h"
#include "platform/object.h"
#include "runner/data/player_data.h"

namespace ju::runner {

void CharacterAccessories::visitFields(FieldVisitor& v) {
    visit(v, "accessoryName", accessoryName);
    visit(v, "cost", cost);
    visit(v, "premiumCost", premiumCost);
    visit(v, "accessoryIcon", accessoryIcon);
}

void Character::visitFields(FieldVisitor& v) {
    visit(v, "characterName", characterName);
    visit(v, "cost", cost);
    visit(v, "premiumCost", premiumCost);
    visit(v, "accessories", accessories);
    visit(v, "animator", animator);
    visit(v, "icon", icon);
    visit(v, "jumpSound", jumpSound);
    visit(v, "hitSound", hitSound);
    visit(v, "deathSound", deathSound);
}

void Character::SetupAccesory(int /*index*/) {
    // Without player data the value is -1, which matches no index, so all accessories are hidden.
    // Empty slots are skipped but still count: usedAccessory 2 means the third slot.
    const int used = PlayerData::exists(engine()) ? PlayerData::instance(engine()).usedAccessory : -1;
    for (size_t i = 0; i < accessories.size(); ++i)
        if (accessories[i]) accessories[i]->object().setActive(static_cast<int>(i) == used);
}

}  // namespace ju::runner
