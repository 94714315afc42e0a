#pragma once
// The character catalogue: every character template of the "characters/" bundles by name.

#include "runner/data/catalogue.h"
#include "runner/data/character.h"

namespace ju::runner {

class CharacterDatabase {
public:
    using Entries = Catalogue<Character, &Character::characterName>;

    /// fills the catalogue from the asset "character" of each bundle
    static Sequence LoadDatabase(Engine& engine, std::vector<std::string> bundles) {
        return Entries::LoadDatabase(engine, std::move(bundles), "character");
    }
    /// the character of that name, or nullptr
    static Character* GetCharacter(std::string_view name) { return Entries::Get(name); }
    static bool loaded() { return Entries::loaded(); }
    static const Entries::Map* dictionary() { return Entries::dictionary(); }
};

}  // namespace ju::runner
