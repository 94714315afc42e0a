// Content catalogues: characters and themes from the shipped asset bundles, the bundle folder's
// guard against names that lead outside it, the power-up catalogue and the coin pool.

#include <gtest/gtest.h>

#include "headless_world.h"
#include "platform/asset_bundles.h"
#include "platform/scene.h"
#include "runner/content/asset_bundles_database_handler.h"
#include "runner/data/character_database.h"
#include "runner/data/player_data.h"
#include "runner/powerups/consumable_kinds.h"
#include "runner/run/consumable_database.h"
#include "runner/run/pooler.h"
#include "runner/run/sequence_runner.h"
#include "runner/run/theme_database.h"
#include "temp_folder.h"

namespace ju::runner {
namespace {

// Fills the character, theme and power-up catalogues in a headless engine and checks what their
// lookups then return. CataloguesTest gives each test an engine with a temporary data folder and
// an empty scene; BundleFolderTest adds a second folder that tests fill with small hand-written
// bundles. Bundle loads take several frames, so a test starts one, steps the world and then reads
// the catalogue or its failure. Catalogue state hangs on the engine passed to each call, which is
// why two engines can be compared side by side.
class CataloguesTest : public ::testing::Test {
protected:
    CataloguesTest() {
        // Set before any test body runs, so player data created later has the temporary folder as
        // its place.
        world.engine.app().setPersistentDataPath(data.path());
        world.load("Main", [](Scene&) {});
    }

    // The member order matters: the folder is built before the world and outlives it, and the log
    // capture takes its log from the world, so it has to come after it.
    ju::test::TempFolder data;
    ju::test::HeadlessWorld world;
    LogCapture log{world.engine.log()};
};

TEST_F(CataloguesTest, TheShippedBundlesFillBothCataloguesOnLaterFrames) {
    world.engine.app().setStreamingAssetsPath(std::string(JUMPUP_SOURCE_DIR) + "/content/streaming");
    // Starts the load and returns at once; the steps below carry it forward.
    AssetBundlesDatabaseHandler::CreatePlayerData(world.engine);
    EXPECT_FALSE(CharacterDatabase::loaded(world.engine)) << "loading takes frames";
    // Stops as soon as the themes are in, and gives up after 20 frames, so a load that stalls
    // fails the assertions below instead of hanging the test.
    for (int i = 0; i < 20 && !ThemeDatabase::loaded(world.engine); ++i) world.step();
    ASSERT_TRUE(CharacterDatabase::loaded(world.engine));
    ASSERT_TRUE(ThemeDatabase::loaded(world.engine));
    EXPECT_EQ(log.records().size(), 0u) << (log.records().empty() ? "" : log.records()[0].message);

    Character* tom = CharacterDatabase::GetCharacter(world.engine, "Alley Tom");
    ASSERT_TRUE(tom);
    EXPECT_EQ(tom->cost, 0);
    Character* raccoon = CharacterDatabase::GetCharacter(world.engine, "Rubbish Raccoon");
    ASSERT_TRUE(raccoon);
    // An assertion rather than an expectation: it ends the test before index 1 is read from a
    // shorter list.
    ASSERT_EQ(raccoon->accessories.size(), 2u);
    EXPECT_EQ(raccoon->accessories[1]->accessoryName, "Raccoon Party Hat");
    EXPECT_EQ(raccoon->accessories[1]->premiumCost, 2);
    EXPECT_FALSE(raccoon->object().activeSelf()) << "templates stay dormant";
    EXPECT_FALSE(CharacterDatabase::GetCharacter(world.engine, "Nobody"));

    ThemeData* day = ThemeDatabase::GetThemeData(world.engine, "Day");
    ASSERT_TRUE(day);
    ASSERT_EQ(day->zones.size(), 2u);
    EXPECT_EQ(day->zones[0].length, 300);
    EXPECT_EQ(day->zones[1].segmentTemplates.size(), 5u);
    EXPECT_EQ(day->cloudTemplates.size(), 2u);
    ASSERT_TRUE(ThemeDatabase::GetThemeData(world.engine, "NightTime"));
    EXPECT_EQ(ThemeDatabase::GetThemeData(world.engine, "NightTime")->cloudSpread, Vec3(26, 4, 3));

    // The used accessory shows on a copy; the others stay hidden.
    PlayerData::instance(world.engine).usedAccessory = 1;
    // The template is dormant, so the copy has to be switched on before its accessories can be
    // looked at as shown or hidden.
    Object& copy = world.engine.instantiate(raccoon->object());
    copy.setActive(true);
    auto* character = copy.getComponent<Character>();
    // The argument is 0 while the player's usedAccessory is 1, and accessory 1 is the one expected
    // to show: the choice comes from the player data, not from the argument.
    character->SetupAccesory(0);
    EXPECT_FALSE(character->accessories[0]->object().activeSelf());
    EXPECT_TRUE(character->accessories[1]->object().activeSelf());
    EXPECT_NE(character->accessories[1], raccoon->accessories[1]) << "a copy points at its own accessories";
}

class BundleFolderTest : public CataloguesTest {
protected:
    // Names such as "themes/bad.json" carry a folder part, so the parent folders are made first;
    // the path is taken relative to the bundle folder.
    void write(const std::string& name, const std::string& text) {
        const auto file = bundles.path() / name;
        std::filesystem::create_directories(file.parent_path());
        ju::test::writeText(file, text);
    }
    ju::test::TempFolder bundles;
};

TEST_F(BundleFolderTest, NamesLeadingOutsideTheFolderAreRefused) {
    // A parent step is refused at the start, in the middle and on its own, and so is an absolute
    // path.
    for (const char* bad : {"../secret", "/etc/passwd", "themes/../../x", "..", ""})
        EXPECT_FALSE(AssetBundleManager::isSafeBundleName(bad)) << bad;
    // Two dots inside a longer part, as in "a..b", are no parent step, so the guard has to compare
    // whole path parts and not search for "..".
    for (const char* good : {"themes/day", "characters/a..b", "x"})
        EXPECT_TRUE(AssetBundleManager::isSafeBundleName(good)) << good;

    auto& manager = world.engine.service<AssetBundleManager>();
    manager.setBaseDownloadingURL(bundles.path());
    // One of three entries leads outside. It is dropped from the list, while the other two stay in
    // their order and the manifest as a whole still counts as good.
    write("manifest.json", R"({"bundles": ["themes/ok", "../outside", "characters/themes/odd"]})");
    auto init = manager.initialize();
    // Asked for before the manifest has been read, so the name is refused on the load's own path
    // as well; that gives the second of the two logged errors.
    auto load = manager.loadAssetAsync("../outside", "themeData");
    world.step();
    world.step();
    ASSERT_TRUE(init->isDone && init->ok);
    EXPECT_EQ(manager.allAssetBundles(), (std::vector<std::string>{"themes/ok", "characters/themes/odd"}));
    ASSERT_TRUE(load->isDone);
    EXPECT_FALSE(load->asset);
    EXPECT_EQ(log.count(LogLevel::Error, "'../outside'"), 2) << "the manifest entry and the load both name it";
}

TEST_F(BundleFolderTest, ABadAssetIsReportedWithItsBundleAndField) {
    auto& manager = world.engine.service<AssetBundleManager>();
    // Registered first so that "ThemeData" is a known type. Without it the first bundle would fail
    // on its type and never reach the field 'cost'.
    AssetBundlesDatabaseHandler::RegisterComponents(manager);
    manager.setBaseDownloadingURL(bundles.path());
    write("themes/bad.json",
          R"({"assets": {"themeData": {"components": [{"type": "ThemeData", "fields": {"cost": "lots"}}]}}})");
    write("themes/odd.json", R"({"assets": {"themeData": {"components": [{"type": "Spaceship"}]}}})");
    // A known shape with an unknown component type; the next but one load asks for a bundle that
    // has no file at all.
    auto bad = manager.loadAssetAsync("themes/bad", "themeData");
    auto odd = manager.loadAssetAsync("themes/odd", "themeData");
    auto missing = manager.loadAssetAsync("themes/none", "themeData");
    world.step();
    EXPECT_FALSE(bad->isDone) << "a load completes on a later frame";
    world.step();
    // All three loads finish although they fail: isDone says that the work is over, and a null
    // asset says that it failed.
    for (const auto& op : {bad, odd, missing}) {
        EXPECT_TRUE(op->isDone);
        EXPECT_FALSE(op->asset);
    }
    EXPECT_NE(bad->error.find("'themes/bad'"), std::string::npos);
    EXPECT_NE(bad->error.find("field 'cost'"), std::string::npos) << bad->error;
    EXPECT_NE(odd->error.find("Spaceship"), std::string::npos);
    // One error for each of the three failed loads, so a failure is neither silent nor logged
    // twice.
    EXPECT_EQ(log.count(LogLevel::Error), 3);
}

TEST_F(BundleFolderTest, ADuplicateNameStopsTheLoad) {
    // LoadSequence finds its bundles under the streaming folder, in AssetBundles and then the
    // platform's name, so the files below are written to that same path.
    world.engine.app().setStreamingAssetsPath(bundles.path());
    const std::string folder = "AssetBundles/" + AssetBundleManager::platformName() + "/";
    // The order decides the outcome: a and b both hold 'Day', so the load stops at b and never
    // gets to c. The entry "xthemes/d" contains the text "themes/" but does not start with it.
    write(folder + "manifest.json", R"({"bundles": ["themes/a", "themes/b", "themes/c", "xthemes/d"]})");
    // Builds bundles that differ in nothing but the theme's name, so the duplicate name is the one
    // fault. The segment's path runs from A at the origin to B at z 10.
    auto theme = [](const char* name) {
        // the least a theme needs: one zone of one segment, and a coin
        return std::string(
                   R"({"assets": {"themeData": {"components": [{"type": "ThemeData", "fields": {"themeName": ")") +
               name +
               R"(", "zones": [{"length": 100, "segmentTemplates": [{"asset": "s"}]}], "collectibleTemplate": {"asset": "coin"}}}]},
                 "s": {"components": [{"type": "TrackSegment", "fields": {"pathParent": {"path": "Path"}}}],
                       "children": [{"name": "Path", "children": [{"name": "A"}, {"name": "B", "position": [0, 0, 10]}]}]},
                 "coin": {"components": [{"type": "Coin"}]}}})";
    };
    write(folder + "themes/a.json", theme("Day"));
    write(folder + "themes/b.json", theme("Day"));
    write(folder + "themes/c.json", theme("Dusk"));
    write(folder + "xthemes/d.json", theme("Ignored"));
    SequenceRunner::StartStaticSequence(world.engine, AssetBundlesDatabaseHandler::LoadSequence(world.engine));
    world.simulate(0.5);
    // A catalogue can hold entries without being loaded: 'Day' from the first bundle stays
    // findable after the failure. Code that needs the full catalogue must ask loaded(), not try a
    // lookup.
    EXPECT_FALSE(ThemeDatabase::loaded(world.engine));
    EXPECT_TRUE(ThemeDatabase::GetThemeData(world.engine, "Day"));
    EXPECT_FALSE(ThemeDatabase::GetThemeData(world.engine, "Dusk")) << "the load stopped at the duplicate";
    // Counted before the second load below, so it covers the first load alone.
    EXPECT_EQ(log.count(LogLevel::Error, "two entries are named 'Day' (the second in the bundle 'themes/b')"), 1);

    // A later load does not turn the failure into a loaded catalogue.
    SequenceRunner::StartStaticSequence(world.engine, AssetBundlesDatabaseHandler::LoadSequence(world.engine));
    world.simulate(0.5);
    EXPECT_FALSE(ThemeDatabase::loaded(world.engine));
    EXPECT_NE(ThemeDatabase::failure(world.engine).find("themes/b"), std::string::npos);
    // The manifest has no character bundle: that catalogue fails for its own reason only.
    EXPECT_EQ(CharacterDatabase::failure(world.engine),
              "Character catalogue: the manifest names no bundle to take the asset 'character' from");
}

TEST_F(BundleFolderTest, AnUnreadableManifestFailsBothCatalogues) {
    world.engine.app().setStreamingAssetsPath(bundles.path());
    // Broken JSON in the file both catalogues start from, so neither can load and both failures
    // name it.
    write("AssetBundles/" + AssetBundleManager::platformName() + "/manifest.json", "{not json");
    SequenceRunner::StartStaticSequence(world.engine, AssetBundlesDatabaseHandler::LoadSequence(world.engine));
    world.simulate(0.5);
    for (const std::string& failure : {CharacterDatabase::failure(world.engine), ThemeDatabase::failure(world.engine)})
        EXPECT_NE(failure.find("manifest.json"), std::string::npos) << failure;
    EXPECT_FALSE(CharacterDatabase::loaded(world.engine));
    EXPECT_FALSE(ThemeDatabase::loaded(world.engine));
}

// Load fills one map per engine from the first database that calls it. The second database holds a
// shield, and the lookup for INVINCIBILITY must still find nothing.
TEST_F(CataloguesTest, PowerUpsAreBuiltOnceAndNamedAndPriced) {
    ConsumableDatabase* first = nullptr;
    ConsumableDatabase* second = nullptr;
    world.load("Shop", [&](Scene& scene) {
        // The pointers leave the setup lambda because Load is called by hand after the scene is
        // up.
        first = &scene.createObject("Database").addComponent<ConsumableDatabase>();
        first->consumbales = {&scene.createObject("Magnet").addComponent<CoinMagnet>(),
                              &scene.createObject("Life").addComponent<ExtraLife>()};
        second = &scene.createObject("Other").addComponent<ConsumableDatabase>();
        second->consumbales = {&scene.createObject("Shield").addComponent<Invincibility>()};
    });
    first->Load();
    second->Load();
    ASSERT_EQ(ConsumableDatabase::dictionary(world.engine)->size(), 2u) << "the second database leaves the map alone";
    EXPECT_FALSE(ConsumableDatabase::GetConsumbale(world.engine, ConsumableType::INVINCIBILITY));
    // NONE and MAX_COUNT have no power-up in the map; asking for them gives null and not a crash.
    EXPECT_FALSE(ConsumableDatabase::GetConsumbale(world.engine, ConsumableType::NONE));
    EXPECT_FALSE(ConsumableDatabase::GetConsumbale(world.engine, ConsumableType::MAX_COUNT));
    // Replaces the scene that created the listed objects and runs a frame, so the lookup after it
    // shows whether the templates survived.
    world.load("Elsewhere", [](Scene&) {});
    world.step();
    Consumable* life = ConsumableDatabase::GetConsumbale(world.engine, ConsumableType::EXTRALIFE);
    ASSERT_TRUE(life) << "the templates outlive the scene that listed them";
    EXPECT_EQ(life->GetConsumableName(), "Life");

    struct Price {
        Consumable* kind;
        const char* name;
        int coins;
        int premium;
    };
    // Plain objects, not attached to a scene: the name and price getters must work without an
    // engine behind them.
    CoinMagnet magnet;
    Score2Multiplier doubler;
    Invincibility shield;
    for (const Price& p : {Price{&magnet, "Magnet", 750, 0}, Price{&doubler, "x2", 750, 0},
                           Price{&shield, "Invincible", 1500, 5}, Price{life, "Life", 2000, 5}}) {
        EXPECT_EQ(p.kind->GetConsumableName(), p.name);
        EXPECT_EQ(p.kind->GetPrice(), p.coins);
        EXPECT_EQ(p.kind->GetPremiumCost(), p.premium);
    }
}

TEST_F(CataloguesTest, TwoEnginesShareNothing) {
    // The first engine loads everything; the second, alive beside it, sees none of it.
    world.engine.app().setStreamingAssetsPath(std::string(JUMPUP_SOURCE_DIR) + "/content/streaming");
    AssetBundlesDatabaseHandler::CreatePlayerData(world.engine);
    for (int i = 0; i < 20 && !ThemeDatabase::loaded(world.engine); ++i) world.step();
    ASSERT_TRUE(CharacterDatabase::GetCharacter(world.engine, "Alley Tom"));
    world.load("Shop", [](Scene& scene) {
        auto& database = scene.createObject("Database").addComponent<ConsumableDatabase>();
        database.consumbales = {&scene.createObject("Life").addComponent<ExtraLife>()};
    });
    // Found by name because the reference inside the setup lambda is gone by now.
    world.engine.findObject("Database")->getComponent<ConsumableDatabase>()->Load();
    ASSERT_TRUE(ConsumableDatabase::GetConsumbale(world.engine, ConsumableType::EXTRALIFE));

    ju::test::TempFolder otherData;
    // Held by pointer so that it can be destroyed in the middle of the test, while the first
    // engine lives on.
    auto other = std::make_unique<ju::test::HeadlessWorld>();
    other->engine.app().setPersistentDataPath(otherData.path());
    other->load("Main", [](Scene&) {});
    EXPECT_FALSE(PlayerData::exists(other->engine));
    EXPECT_FALSE(CharacterDatabase::loaded(other->engine));
    EXPECT_FALSE(CharacterDatabase::GetCharacter(other->engine, "Alley Tom"));
    // The dictionaries are null, not empty, in an engine that has loaded nothing.
    EXPECT_FALSE(ThemeDatabase::dictionary(other->engine));
    EXPECT_FALSE(ConsumableDatabase::dictionary(other->engine));

    PlayerData::Create(other->engine, otherData / "save.bin");
    PlayerData& mine = PlayerData::instance(world.engine);
    PlayerData& theirs = PlayerData::instance(other->engine);
    ASSERT_NE(&mine, &theirs);
    EXPECT_EQ(&theirs.engine(), &other->engine);
    EXPECT_EQ(theirs.saveFile, (otherData / "save.bin").string());
    // Changed on one side and read on the other: 99 coins here must leave the first player's 0
    // alone.
    theirs.coins = 99;
    EXPECT_EQ(mine.coins, 0);

    // The second engine going away takes only its own data with it.
    other.reset();
    // The same address as before, so the first engine's player data was neither destroyed nor made
    // again.
    EXPECT_EQ(&PlayerData::instance(world.engine), &mine);
    EXPECT_TRUE(CharacterDatabase::GetCharacter(world.engine, "Alley Tom"));
    EXPECT_TRUE(ConsumableDatabase::GetConsumbale(world.engine, ConsumableType::EXTRALIFE));
}

TEST_F(CataloguesTest, ThePoolReusesFreedCopies) {
    Object* coin = nullptr;
    world.load("Run", [&](Scene& scene) { coin = &scene.createObject("Coin"); });
    coin->setActive(false);
    // Three copies are made up front and all of them are free.
    Pooler pool(*coin, 3);
    EXPECT_EQ(pool.freeCount(), 3u);
    Object& a = pool.Get(Vec3(1, 2, 3));
    EXPECT_TRUE(a.activeSelf());
    EXPECT_EQ(a.transform().position(), Vec3(1, 2, 3));
    // Freeing switches the copy off and brings the free count back to 3.
    pool.Free(a);
    EXPECT_FALSE(a.activeSelf());
    EXPECT_EQ(&pool.Get(), &a) << "the last freed is the next taken";
    // The Get above left two free copies; these two calls take them, so the next one finds the
    // pool empty.
    pool.Get();
    pool.Get();
    Object& extra = pool.Get();
    EXPECT_EQ(pool.freeCount(), 0u);
    // The extra object must be a fresh copy and not the template itself, which later copies are
    // made from.
    EXPECT_NE(&extra, coin) << "an empty pool makes a new copy";
}

}  // namespace
}  // namespace ju::runner
