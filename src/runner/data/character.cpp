/*
 * Hands the fields of characters and accessories to a visitor, and switches accessory objects on
 * or off to match the player data.
 */
#include "runner/data/character.h"

#include "platform/animator.h"
#include "platform/field.h"
#include "platform/object.h"
#include "runner/data/player_data.h"

namespace ju::runner {

void CharacterAccessories::visitFields(FieldVisitor& v) {
    JU_FIELD(v, accessoryName);
    JU_FIELD(v, cost);
    JU_FIELD(v, premiumCost);
    JU_FIELD(v, accessoryIcon);
}

void Character::visitFields(FieldVisitor& v) {
    JU_FIELD(v, characterName);
    JU_FIELD(v, cost);
    JU_FIELD(v, premiumCost);
    JU_FIELD(v, accessories);
    JU_FIELD(v, animator);
    JU_FIELD(v, icon);
    JU_FIELD(v, jumpSound);
    JU_FIELD(v, hitSound);
    JU_FIELD(v, deathSound);
}

void Character::SetupAccesory(int /*index*/) {
    // No index equals -1, so without player data each accessory is hidden. With usedAccessory 1,
    // only the second is shown; null entries are skipped but still count.
    const int used = PlayerData::exists(engine()) ? PlayerData::instance(engine()).usedAccessory : -1;
    for (size_t i = 0; i < accessories.size(); ++i)
        if (accessories[i]) accessories[i]->object().setActive(static_cast<int>(i) == used);
}

}  // namespace ju::runner
