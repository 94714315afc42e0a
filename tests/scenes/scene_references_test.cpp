// Every reference a scene's builder is meant to set is set, in every scene the game registers;
// the ones the game leaves unset on purpose are listed here with the reason.

#include <gtest/gtest.h>

#include "headless_world.h"
#include "platform/field.h"
#include "scene_checks.h"
#include "scenes/game_scenes.h"

namespace ju::test {
namespace {

const std::vector<LeftUnset>& leftUnsetOnPurpose() {
    static const std::vector<LeftUnset> k_list = {
        // the contest
        {"*", "*", "AdvancedWalkerController", "cameraTransform",
         "steers by the world's axes unless a camera is given; the contest's lanes run along them"},
        {"*", "*", "RotateObject", "tr", "its own object's transform, taken when it starts"},
        // the runner: runtime links the game makes as a run or a screen begins
        {"*", "*", "CharacterInputController", "trackManager", "set by the track manager when a run begins"},
        {"*", "*", "CharacterInputController", "character", "the run's character model, set when a run begins"},
        {"*", "*", "CharacterInputController", "inventory", "empty until a power-up is picked up"},
        {"*", "*", "LoadoutState", "m_Character", "the character model on show, made when the loadout opens"},
        {"*", "*", "HighscoreUI", "inputName", "only the game-over screen's own row takes a name"},
        {"*", "playerEntry", "HighscoreUI", "playerName",
         "the game-over screen's own row shows its name field instead"},
        // templates: each copy is linked when it is made
        {"*", "addMissionButtonTemplate", "AdsForMission", "missionUI", "each slot is given its popup when made"},
        {"*", "PowerupIconTemplate", "PowerupIcon", "linkedConsumable", "each icon is given its power-up when made"},
        // the shop's accessory header row shows only the character's name
        {"*", "ShopHeader", "ShopItemListItem", "icon", "a header row has no icon"},
        {"*", "ShopHeader", "ShopItemListItem", "pricetext", "a header row has no price"},
        {"*", "ShopHeader", "ShopItemListItem", "premiumText", "a header row has no price"},
        {"*", "ShopHeader", "ShopItemListItem", "buyButton", "a header row cannot be bought"},
        {"*", "ShopHeader", "ShopItemListItem", "countText", "a header row has no count"},
    };
    return k_list;
}

TEST(SceneReferences, EveryGameSceneSetsEveryReferenceItNeeds) {
    HeadlessWorld world;
    // the content the game ships, which the runner's scenes read as they start
    world.engine.app().setStreamingAssetsPath(JUMPUP_SOURCE_DIR "/content/streaming");
    ju::scenes::registerGameScenes(world.engine);
    std::vector<SceneFinding> findings;
    std::vector<bool> used(leftUnsetOnPurpose().size(), false);
    for (const std::string& name : world.engine.sceneNames()) {
        world.engine.loadScene(name);
        world.engine.applyPendingSceneChanges();
        const Scene* scene = world.engine.findScene(name);
        ASSERT_NE(scene, nullptr) << name;
        const auto found = unsetReferences(*scene, leftUnsetOnPurpose(), &used);
        findings.insert(findings.end(), found.begin(), found.end());
    }
    EXPECT_TRUE(findings.empty()) << describe(findings);
    // an excuse nothing needs any more goes, so the list stays true
    for (size_t i = 0; i < used.size(); ++i)
        EXPECT_TRUE(used[i]) << leftUnsetOnPurpose()[i].component << "." << leftUnsetOnPurpose()[i].field << " on "
                             << leftUnsetOnPurpose()[i].object << " is set in every scene now";
}

/// Holds references of every shape the field list has: plain, in a list, in a record.
class Wiring final : public ComponentOf<Wiring> {
public:
    static constexpr const char* k_className = "Wiring";
    struct Slot {
        Object* target = nullptr;
        float weight = 1.0f;
        void visitFields(FieldVisitor& v) {
            JU_FIELD(v, weight);
            JU_FIELD(v, target);
        }
    };
    void visitFields(FieldVisitor& v) override {
        JU_FIELD(v, set);
        JU_FIELD(v, unset);
        JU_FIELD(v, excused);
        JU_FIELD(v, weights);
        JU_FIELD(v, targets);
        JU_FIELD(v, slot);
    }
    Object* set = nullptr;
    Transform* unset = nullptr;
    Object* excused = nullptr;
    std::vector<float> weights{1.0f, 2.0f};
    std::vector<Object*> targets;
    Slot slot;
};

TEST(SceneReferences, AFixtureSceneShowsEveryUnsetReferenceByObjectAndField) {
    HeadlessWorld world;
    Scene& scene = world.load("Fixture", [](Scene& s) {
        Object& a = s.createObject("A");
        Object& b = s.createObject("B");
        auto& wiring = a.addComponent<Wiring>();
        wiring.set = &b;
        wiring.targets = {&b, nullptr, &a};
        // the same class on another object: nothing excuses it there
        auto& other = b.addComponent<Wiring>();
        other.set = &a;
        other.targets = wiring.targets;
        other.slot.target = &a;
    });
    const std::vector<LeftUnset> leftUnset = {{"Fixture", "A", "Wiring", "excused", "a reason"},
                                              {"Elsewhere", "*", "Wiring", "unset", "another scene's reason"}};
    const std::vector<SceneFinding> expected = {
        {"Fixture", "A", "Wiring.unset", "points at nothing"},
        {"Fixture", "A", "Wiring.targets[1]", "points at nothing"},
        {"Fixture", "A", "Wiring.slot.target", "points at nothing"},
        {"Fixture", "B", "Wiring.unset", "points at nothing"},
        {"Fixture", "B", "Wiring.excused", "points at nothing"},
        {"Fixture", "B", "Wiring.targets[1]", "points at nothing"},
    };
    std::vector<bool> used(leftUnset.size(), false);
    EXPECT_EQ(unsetReferences(scene, leftUnset, &used), expected);
    EXPECT_EQ(used, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace ju::test
