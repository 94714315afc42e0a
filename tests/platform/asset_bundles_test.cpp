// Templates from bundles: object trees with transforms, layers, tags and engine components,
// references by path and by asset, lists and records; and the refusals that name the bundle,
// the object and the field and leave nothing of the bundle behind.

#include <gtest/gtest.h>

#include <filesystem>

#include "headless_world.h"
#include "platform/animator.h"
#include "platform/asset_bundles.h"
#include "platform/audio.h"
#include "platform/field.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/view.h"
#include "temp_folder.h"

namespace ju {
namespace {

// A plain record rather than a component: its visitFields overrides nothing, and it is read as an
// element of Guard's `routes` list.
struct Waypoints {
    float speed = 0.0f;
    std::vector<Vec3> points;
    void visitFields(FieldVisitor& v) {
        JU_FIELD(v, speed);
        JU_FIELD(v, points);
    }
};

/// A game component with every kind of field content can set.
class Guard : public ComponentOf<Guard> {
public:
    // Matches the "type" that content gives for this component, and appears in error messages.
    static constexpr const char* k_className = "Guard";
    int32_t strength = 1;
    std::string motto;
    // Set in content by {"path": ...}, counted from the object that holds the component; null
    // until resolved.
    Transform* post = nullptr;
    // The path names an object and the field's type picks the component on it; an object without a
    // BoxCollider is refused.
    BoxCollider* shield = nullptr;
    Object* partner = nullptr;
    std::vector<float> shifts;
    std::vector<Waypoints> routes;
    // Content can set only what is listed here, under the member's own name; another key, such as
    // a misspelt one, refuses the bundle with "no such field".
    void visitFields(FieldVisitor& v) override {
        JU_FIELD(v, strength);
        JU_FIELD(v, motto);
        JU_FIELD(v, post);
        JU_FIELD(v, shield);
        JU_FIELD(v, partner);
        JU_FIELD(v, shifts);
        JU_FIELD(v, routes);
    }
};

// Each test gets its own folder, world and manager, so bundles and templates from one test cannot
// reach another.
class AssetBundlesTest : public ::testing::Test {
protected:
    AssetBundlesTest() {
        world.load("Main", [](Scene&) {});
        // The check runs on a Guard whose fields are read and returns the complaint, or an empty
        // string to accept: strength 7 passes, -1 refuses the bundle.
        manager.registerComponent<Guard>([](const Component& c) {
            return static_cast<const Guard&>(c).strength < 0 ? std::string("a guard needs strength") : std::string();
        });
        std::filesystem::create_directories(bundles());
        manager.setBaseDownloadingURL(bundles());
    }
    std::filesystem::path bundles() const { return folder.path() / "bundles"; }
    // A bundle name may hold a slash, as in "themes/stolen", so the file's parent folder is made
    // first.
    void write(const std::string& bundle, const std::string& text) {
        const auto file = bundles() / (bundle + ".json");
        std::filesystem::create_directories(file.parent_path());
        ju::test::writeText(file, text);
    }
    /// builds the bundle now: its assets, or nullptr with `error` set
    const std::map<std::string, Object*, std::less<>>* load(const std::string& bundle) {
        // `error` is shared by the whole fixture, so read it right after the load it belongs to.
        return manager.loadBundle(bundle, error);
    }

    ju::test::TempFolder folder;
    ju::test::HeadlessWorld world;
    // Refers to the engine's own service, so it has to be declared after `world`, which owns the
    // engine.
    AssetBundleManager& manager = world.engine.service<AssetBundleManager>();
    std::string error;
};

TEST_F(AssetBundlesTest, ATemplateCarriesItsTreeComponentsAndReferences) {
    write("guards", R"({"clips": {"whistle": 0.5},
      "assets": {
        "guard": {"name": "Guard", "layer": "Obstacle", "tag": "Enemy", "position": [1, 2, 3], "rotation": [0, 90, 0],
          "components": [
            {"type": "Guard", "fields": {"strength": 7, "motto": "halt", "post": {"path": "Body/Hand"},
              "shield": {"path": "Body"}, "partner": {"asset": "dog"}, "shifts": [0.25, 0.5],
              "routes": [{"speed": 2, "points": [[0, 0, 0], [0, 0, 5]]}]}},
            {"type": "AudioSource", "clip": "whistle", "fields": {"playOnAwake": false}},
            {"type": "Animator", "controller": {"parameters": [{"name": "Alarm", "type": "trigger"}],
               "states": [{"name": "Idle"}, {"name": "Run", "clip": {"length": 1, "loop": true,
                 "tracks": [{"path": "Body", "property": "position", "keys": [[0, 0, 0, 0], [1, 0, 1, 0]]}]}}],
               "transitions": [{"from": "Idle", "to": "Run", "conditions": [{"trigger": "Alarm"}]}]}}],
          "children": [{"name": "Body", "scale": [2, 2, 2], "active": false,
            "components": [{"type": "BoxCollider", "fields": {"size": [1, 2, 1], "isTrigger": true}},
                           {"type": "ShapeRenderer", "shape": "capsule", "fields": {"color": [1, 0, 0, 1]}}],
            "children": [{"name": "Hand"}]}]},
        "dog": {"name": "Dog", "components": [{"type": "SphereCollider", "fields": {"radius": 0.3}}]}}})");
    // The map points to the templates themselves; tests read them here but play only copies.
    const auto* assets = load("guards");
    ASSERT_TRUE(assets) << error;
    Object* guardObject = assets->at("guard");
    EXPECT_FALSE(guardObject->activeSelf()) << "templates are dormant";
    // Content gives the layer by name, "Obstacle", and the object holds its number, 9.
    EXPECT_EQ(guardObject->layer(), 9);
    EXPECT_EQ(guardObject->tag(), "Enemy");
    EXPECT_EQ(guardObject->transform().localPosition(), Vec3(1, 2, 3));
    auto* guard = guardObject->getComponent<Guard>();
    ASSERT_TRUE(guard);
    EXPECT_EQ(guard->strength, 7);
    EXPECT_EQ(guard->motto, "halt");
    Object* body = guardObject->findChild("Body");
    ASSERT_TRUE(body);
    EXPECT_FALSE(body->activeSelf());
    EXPECT_EQ(body->transform().localScale(), Vec3(2.0f));
    // "Body/Hand" is followed from the guard through two levels, and inactive objects on the way,
    // like Body, are found as well.
    EXPECT_EQ(guard->post, &body->findChild("Hand")->transform());
    EXPECT_EQ(guard->shield, body->getComponent<BoxCollider>());
    EXPECT_EQ(guard->shield->size, Vec3(1, 2, 1));
    EXPECT_TRUE(guard->shield->isTrigger);
    // The dog is written after the guard in the bundle, so a reference may point to an asset
    // further down.
    EXPECT_EQ(guard->partner, assets->at("dog"));
    EXPECT_EQ(guard->shifts, (std::vector<float>{0.25f, 0.5f}));
    ASSERT_EQ(guard->routes.size(), 1u);
    EXPECT_EQ(guard->routes[0].speed, 2.0f);
    EXPECT_EQ(guard->routes[0].points.back(), Vec3(0, 0, 5));
    EXPECT_EQ(body->getComponent<ShapeRenderer>()->kind, ShapeKind::Capsule);
    auto* audio = guardObject->getComponent<AudioSource>();
    ASSERT_TRUE(audio && audio->clip);
    // The source names "whistle", which is looked up in the bundle's own "clips" table, where its
    // length is 0.5.
    EXPECT_EQ(audio->clip->length, 0.5f);

    // A copy plays the state machine and its references point inside the copy.
    Object& copy = world.engine.instantiate(*guardObject);
    // The copy starts dormant like its template, and Body is inactive in its own right, so both
    // need switching on.
    copy.setActive(true);
    copy.findChild("Body")->setActive(true);
    world.step();
    auto* animator = copy.getComponent<Animator>();
    EXPECT_EQ(animator->currentStateName(), "Idle");
    animator->setTrigger("Alarm");
    // The Run clip lifts Body from y = 0 to 1 in one second. After 0.5 s it is near 0.5, and the
    // bound of 0.3 leaves room for the frame in which the transition fires.
    world.simulate(0.5);
    EXPECT_EQ(animator->currentStateName(), "Run");
    EXPECT_GT(copy.findChild("Body")->transform().localPosition().y, 0.3f);
    // Compared with the copy's own Hand: a reference left pointing into the template would fail
    // here.
    EXPECT_EQ(copy.getComponent<Guard>()->post, &copy.findChild("Body")->findChild("Hand")->transform());
}

TEST_F(AssetBundlesTest, ContentThatCannotBeReadRefusesTheWholeBundle) {
    struct Case {
        const char* content;
        std::vector<const char*> said;  ///< every piece the error must name
    };
    // Every broken bundle also holds this valid asset, so a refusal has to discard good templates
    // together with the bad one.
    const std::string good = R"("fine": {"name": "Fine"}, )";
    // Each row breaks one thing. The nested row shows how deep the message goes: a point with two
    // numbers is named as 'routes[0].points[0]', not just as the field `routes`.
    const Case cases[] = {
        {R"("a": {"name": "A", "components": [{"type": "Spaceship"}]})",
         {"asset 'a'", "object 'A'", "unknown component class 'Spaceship'"}},
        {R"("a": {"name": "A", "components": [{"type": "Guard", "fields": {"strenght": 2}}]})",
         {"component Guard", "field 'strenght'", "no such field"}},
        {R"("a": {"name": "A", "components": [{"type": "Guard", "fields": {"strength": "lots"}}]})",
         {"field 'strength'", "whole number"}},
        {R"("a": {"name": 5})", {"\"name\" should be a string"}},
        {R"("a": {"components": [{"type": 5}]})", {"\"type\" string"}},
        {R"("a": {"name": "A", "components": [{"type": "Guard", "fields": {"post": {"path": "Nowhere"}}}]})",
         {"field 'post'", "no object at the path 'Nowhere'"}},
        {R"("a": {"name": "A", "components": [{"type": "Guard", "fields": {"partner": {"asset": "ghost"}}}]})",
         {"field 'partner'", "no asset 'ghost'"}},
        {R"("a": {"name": "A", "components": [{"type": "Guard", "fields": {"shield": {"path": ""}}}]})",
         {"field 'shield'", "no component of the kind"}},
        {R"("a": {"name": "A", "components": [{"type": "Guard", "fields": {"routes": [{"speed": 1, "points": [[0, 0]]}]}}]})",
         {"field 'routes[0].points[0]'", "[x, y, z]"}},
        {R"("a": {"name": "A", "components": [{"type": "Guard", "fields": {"strength": -1}}]})",
         {"component Guard", "a guard needs strength"}},
        {R"("a": {"name": "A", "colour": "red"})", {"object 'A'", "unknown key 'colour'"}},
        {R"("a": {"name": "A", "layer": "Nowhere"})", {"\"layer\""}},
        {R"("a": {"name": "A", "components": [{"type": "Guard", "fields": {"partner": {"asset": "a"}}}]})",
         {"refers back to itself"}},
        {R"("a": {"name": "A", "components": [{"type": "AudioSource", "clip": "missing"}]})",
         {"component AudioSource", "field 'clip'"}},
        {R"("a": {"name": "A", "components": [{"type": "Animator", "controller": {"states": [{"name": "S"}], "transitions": [{"from": "S", "to": "T"}]}}]})",
         {"names no state"}},
    };
    int index = 0;
    for (const Case& c : cases) {
        // A new name for each case keeps the bundles apart and lets the error be checked for the
        // right one.
        const std::string name = "broken" + std::to_string(index++);
        write(name, "{\"assets\": {" + good + c.content + "}}");
        // There may be no kept scene yet, which counts as zero objects.
        const size_t objectsBefore = world.engine.keptScene() ? world.engine.keptScene()->objects().size() : 0;
        EXPECT_FALSE(load(name)) << c.content;
        for (const char* piece : c.said)
            EXPECT_NE(error.find(piece), std::string::npos) << "'" << piece << "' in: " << error;
        // The quotes matter: without them "broken1" would also be found in a message about
        // "broken10".
        EXPECT_NE(error.find("'" + name + "'"), std::string::npos) << error;
        world.step();  // destroys are deferred to the end of the frame
        const size_t objectsAfter = world.engine.keptScene() ? world.engine.keptScene()->objects().size() : 0;
        EXPECT_EQ(objectsAfter, objectsBefore) << "nothing of a refused bundle stays: " << c.content;
    }
}

TEST_F(AssetBundlesTest, DeepNestingIsRefusedWithoutRecursingIntoIt) {
    // The text grows from the inside out, each round wrapping what is there in one more parent. A
    // level costs two JSON nestings, the object and its "children" array, so 20000 rounds go far
    // beyond the reader's 256.
    std::string deep = R"({"name": "x"})";
    for (int i = 0; i < 20000; ++i) deep = R"({"name": "x", "children": [)" + deep + "]}";
    write("deep", "{\"assets\": {\"tower\": " + deep + "}}");
    EXPECT_FALSE(load("deep"));
    // The reader stops at its own depth before it has built the tower's JSON, let alone objects.
    EXPECT_NE(error.find("nests arrays and objects deeper than 256 levels"), std::string::npos) << error;

    std::string fine = R"({"name": "x"})";
    // 62 rounds around the innermost object make 63 objects. In JSON that is 62 * 2 + 1 = 125
    // nestings, plus two for the root and "assets", so 127 stays well under 256.
    for (int i = 0; i < 62; ++i) fine = R"({"name": "x", "children": [)" + fine + "]}";
    write("fine", "{\"assets\": {\"tower\": " + fine + "}}");
    EXPECT_TRUE(load("fine")) << error;
}

TEST_F(AssetBundlesTest, FilesReachedThroughASymlinkAreRefused) {
    // A sibling of the bundle folder, holding well-formed bundles, so the link is the only reason
    // left to refuse them.
    const auto outside = folder.path() / "outside";
    std::filesystem::create_directories(outside / "themes");
    ju::test::writeText(outside / "themes" / "stolen.json", R"({"assets": {"a": {"name": "A"}}})");
    ju::test::writeText(outside / "lone.json", R"({"assets": {"a": {"name": "A"}}})");
    std::filesystem::create_directory_symlink(outside / "themes", bundles() / "themes");
    std::filesystem::create_symlink(outside / "lone.json", bundles() / "lone.json");
    // "themes/stolen" is a real file behind a linked folder, while "lone" is itself a link; both
    // kinds have to be noticed.
    for (const char* name : {"themes/stolen", "lone"}) {
        EXPECT_FALSE(load(name)) << name;
        EXPECT_NE(error.find("symlink"), std::string::npos) << error;
    }
    // The same text as a real file inside the folder loads, which shows that the content was not
    // the cause.
    write("inside", R"({"assets": {"a": {"name": "A"}}})");
    EXPECT_TRUE(load("inside")) << error;
}

}  // namespace
}  // namespace ju
