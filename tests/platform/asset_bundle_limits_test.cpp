// Asset bundles that are not what they should be: each load ends with a message naming what is
// wrong, and nothing is made from a bad template.

#include "platform/asset_bundles.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "headless_world.h"
#include "platform/field.h"
#include "platform/scene.h"
#include "temp_folder.h"

namespace ju {
namespace {

class LimitsProbe : public ComponentOf<LimitsProbe> {
public:
    static constexpr const char* k_className = "LimitsProbe";
    float speed = 1.0f;  ///< (units/s)
    Vec3 offset{0.0f};   ///< (units)
    void visitFields(FieldVisitor& v) override {
        JU_FIELD(v, speed);
        JU_FIELD(v, offset);
    }
};

class AssetBundleLimitsTest : public ::testing::Test {
protected:
    AssetBundleLimitsTest() {
        world.load("Main", [](Scene&) {});
        world.step();
        freshManager();
    }
    /// a manager that has read no bundle yet
    void freshManager() {
        manager.reset();
        manager = std::make_unique<AssetBundleManager>(world.engine);
        manager->registerComponent<LimitsProbe>();
        manager->setBaseDownloadingURL(folder.path());
    }
    /// loads the asset "a" of a bundle with this text, on the next frame
    std::shared_ptr<AssetLoadOperation> load(const std::string& bundle) {
        test::writeText(folder / "b.json", bundle);
        auto op = manager->loadAssetAsync("b", "a");
        world.step();
        return op;
    }

    test::TempFolder folder;
    test::HeadlessWorld world;
    std::unique_ptr<AssetBundleManager> manager;
    LogCapture log{world.engine.log()};
};

std::string nested(int levels) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += R"({"children": [)";
    text += "{}";
    for (int i = 0; i < levels; ++i) text += "]}";
    return text;
}

TEST_F(AssetBundleLimitsTest, ABadTemplateIsReportedAndNothingIsMade) {
    struct Case {
        const char* name;
        std::string asset;
        const char* problem;
    };
    const Case cases[] = {
        {"name that is not text", R"({"name": 5})", "\"name\" should be a string"},
        {"component type that is not text", R"({"components": [{"type": 5}]})", "a component needs a \"type\" string"},
        {"float past a float's range", R"({"components": [{"type": "LimitsProbe", "fields": {"speed": 1e300}}]})",
         "field 'speed': should be a number"},
        {"vector past a float's range",
         R"({"components": [{"type": "LimitsProbe", "fields": {"offset": [0, -1e39, 0]}}]})",
         "field 'offset': should be [x, y, z]"},
        {"a layer that would wrap to 9", R"({"layer": 4294967305})", "\"layer\" should be 0 to 31"},
        {"children deeper than a template goes", nested(100), "nested deeper than 64"},
        {"children deeper than the JSON reader goes", nested(200), "nests arrays and objects deeper than 256"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        const size_t before = world.engine.allObjects().size();
        const auto op = load(R"({"assets": {"a": )" + c.asset + "}}");
        ASSERT_TRUE(op->isDone);
        EXPECT_EQ(op->asset, nullptr);
        EXPECT_NE(op->error.find(c.problem), std::string::npos) << op->error;
        // The failed tree is destroyed at the end of its frame.
        world.step();
        EXPECT_EQ(world.engine.allObjects().size(), before);
        freshManager();
    }

    // Good ones next to the bad: the largest float, and the deepest tree a template may have.
    const auto fast =
        load(R"({"assets": {"a": {"components": [{"type": "LimitsProbe", "fields": {"speed": 3.4e38}}]}}})");
    ASSERT_NE(fast->asset, nullptr) << fast->error;
    EXPECT_EQ(fast->asset->getComponent<LimitsProbe>()->speed, 3.4e38f);
    freshManager();
    const auto deep = load(R"({"assets": {"a": )" + nested(63) + "}}");
    EXPECT_NE(deep->asset, nullptr) << deep->error;
}

TEST_F(AssetBundleLimitsTest, AManifestOrBundleThatIsNotAFileIsRefusedAtOnce) {
    ASSERT_EQ(::mkfifo((folder / "manifest.json").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((folder / "b.json").c_str(), 0600), 0);
    auto init = manager->initialize();
    auto op = manager->loadAssetAsync("b", "a");
    world.step();
    ASSERT_TRUE(init->isDone);
    EXPECT_FALSE(init->ok);
    EXPECT_NE(init->error.find("manifest.json' is a FIFO"), std::string::npos) << init->error;
    ASSERT_TRUE(op->isDone);
    EXPECT_NE(op->error.find("b.json' is a FIFO"), std::string::npos) << op->error;
}

}  // namespace
}  // namespace ju
