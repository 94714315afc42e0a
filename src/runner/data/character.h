#pragma once
// A playable character's template (from its asset bundle) and its optional accessories, each a
// child object of the character.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/component.h"

namespace ju {
class Animator;
}

namespace ju::runner {

class CharacterAccessories : public ComponentOf<CharacterAccessories> {
public:
    static constexpr const char* k_className = "CharacterAccessories";
    std::string accessoryName;
    /// price in coins and in premium currency
    int32_t cost = 0;
    int32_t premiumCost = 0;
    /// sprite name
    std::string accessoryIcon;

    void visitFields(FieldVisitor& v) override;
};

class Character : public ComponentOf<Character> {
public:
    static constexpr const char* k_className = "Character";
    /// the key in the character catalogue
    std::string characterName;
    /// price in coins and in premium currency
    int32_t cost = 0;
    int32_t premiumCost = 0;
    /// the accessories, each on a child object
    std::vector<CharacterAccessories*> accessories;
    /// the character's animations
    Animator* animator = nullptr;
    /// sprite and clip names
    std::string icon;
    std::string jumpSound;
    std::string hitSound;
    std::string deathSound;

    void visitFields(FieldVisitor& v) override;

    /// Shows the accessory whose index is the player data's usedAccessory and hides the others.
    /// The argument is not consulted: the player data decides.
    void SetupAccesory(int index);
};

}  // namespace ju::runner
