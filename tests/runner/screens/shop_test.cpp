// The shop: tabs rebuilt from the catalogues on every opening, prices that disable what the
// player cannot pay, "Owned" rows, purchases written to the save file, accessories owned per
// character, the purse on the counters, and the close button handing back to the runner.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "headless_world.h"
#include "platform/asset_bundles.h"
#include "platform/fileio.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "runner/content/asset_bundles_database_handler.h"
#include "runner/data/player_data.h"
#include "runner/powerups/consumable_kinds.h"
#include "runner/run/consumable_database.h"
#include "runner/run/theme_database.h"
#include "runner/screens/shop_ui.h"
#include "runner/ui/shop_item_list_item.h"
#include "runner/ui/shop_list.h"
#include "temp_folder.h"

namespace ju::runner {
namespace {

// Runs the shop over a small catalogue written to a temporary folder: three characters and two
// themes, with three power-ups built in the scene. The ShopTest constructor writes the bundles,
// registers a runner scene and a shop scene, and steps until the themes are loaded; openShop then
// fills the purse and loads the shop on top, at which point buildShop sets the fixture's list
// pointers. Tests press row buttons or call ShopUI directly and compare the rows, the shared
// PlayerData and the save file. Until openShop has run, those pointers are null.
const Vec4 k_red{1, 0, 0, 1};
// A price the purse covers is black, one it does not is red. Coins and premium are judged apart,
// so one row can show one of each.
const Vec4 k_black{0, 0, 0, 1};

// Builds a bundle of one character with one accessory: the Character component finds it by the
// path of the child object, Hat, while the hat argument is the name the shop shows. The accessory
// costs 100 coins whatever the character costs. Names go into the JSON unescaped, so they must
// hold no quotes or backslashes.
std::string characterBundle(const std::string& name, int cost, int premium, const std::string& hat) {
    return R"({"assets": {"character": {"name": ")" + name + R"(", "children": [{"name": "Hat", "components": [
        {"type": "CharacterAccessories", "fields": {"accessoryName": ")" +
           hat + R"(", "cost": 100, "premiumCost": 0}}]}],
        "components": [{"type": "Character", "fields": {"characterName": ")" +
           name + R"(", "cost": )" + std::to_string(cost) + R"(, "premiumCost": )" + std::to_string(premium) +
           R"(, "icon": "icon_)" + name + R"(", "accessories": [{"path": "Hat"}]}}]}}})";
}

// The zone and the coin field point at the other two assets of the same bundle by name, s and
// coin, so a key and its reference have to change together. The name goes in unescaped here too.
std::string themeBundle(const std::string& name, int cost, int premium) {
    // the least a theme needs besides its prices: one zone of one segment, and a coin
    return R"({"assets": {"themeData": {"name": ")" + name +
           R"(", "components": [{"type": "ThemeData", "fields": {"themeName": ")" + name + R"(", "cost": )" +
           std::to_string(cost) + R"(, "premiumCost": )" + std::to_string(premium) +
           R"(, "zones": [{"length": 100, "segmentTemplates": [{"asset": "s"}]}], "collectibleTemplate": {"asset": "coin"}}}]},
              "s": {"components": [{"type": "TrackSegment", "fields": {"pathParent": {"path": "Path"}}}],
                    "children": [{"name": "Path", "children": [{"name": "A"}, {"name": "B", "position": [0, 0, 10]}]}]},
              "coin": {"components": [{"type": "Coin"}]}}})";
}

/// a dormant row template with every field of a shop row assigned
Object& rowTemplate(Scene& scene, const std::string& name, Object& parent) {
    Object& row = scene.createObject(name, &parent);
    auto& item = row.addComponent<ShopItemListItem>();
    item.icon = &scene.createObject("Icon", &row).addComponent<Image>();
    item.nameText = &scene.createObject("Name", &row).addComponent<Label>();
    item.pricetext = &scene.createObject("Price", &row).addComponent<Label>();
    // The premium price sits under an object of its own, so the whole tag can be hidden when an
    // item has no premium price; the tests look at that parent, not at the label.
    Object& premium = scene.createObject("Premium", &row);
    item.premiumText = &scene.createObject("PremiumText", &premium).addComponent<Label>();
    Object& button = scene.createObject("BuyButton", &row);
    item.buyButton = &button.addComponent<Button>();
    button.addComponent<Image>();
    scene.createObject("Text", &button).addComponent<Label>("Buy");
    item.countText = &scene.createObject("Count", &row).addComponent<Label>();
    item.buyButtonSprite = "button_buy";
    item.disabledButtonSprite = "button_owned";
    return row;
}

class ShopTest : public ::testing::Test {
protected:
    ShopTest() {
        const auto bundles = streaming / "AssetBundles" / AssetBundleManager::platformName();
        std::filesystem::create_directories(data);
        std::filesystem::create_directories(bundles / "characters");
        std::filesystem::create_directories(bundles / "themes");
        ju::test::writeText(
            bundles / "manifest.json",
            R"({"bundles": ["characters/tom", "characters/burglar", "characters/plain", "themes/day", "themes/night"]})");
        ju::test::writeText(bundles / "characters/tom.json", characterBundle("Alley Tom", 0, 0, "Party Hat"));
        ju::test::writeText(bundles / "characters/burglar.json", characterBundle("Cat Burglar", 500, 0, "Party Hat"));
        // No accessories and no premium price, so this one gets a character row but no header on
        // the accessory tab.
        ju::test::writeText(
            bundles / "characters/plain.json",
            R"({"assets": {"character": {"name": "Plain", "components": [{"type": "Character", "fields": {"characterName": "Plain", "cost": 50}}]}}})");
        ju::test::writeText(bundles / "themes/day.json", themeBundle("Day", 0, 0));
        ju::test::writeText(bundles / "themes/night.json", themeBundle("Night", 800, 2));
        world.engine.app().setPersistentDataPath(data);
        world.engine.app().setStreamingAssetsPath(streaming);
        world.engine.registerScene("main", [](Scene& s) { s.createObject("Runner"); });
        world.engine.registerScene("shop", [this](Scene& s) { buildShop(s); });
        world.engine.loadScene("main");
        world.engine.applyPendingSceneChanges();
        // The player arrives from the runner with the catalogues loaded.
        AssetBundlesDatabaseHandler::CreatePlayerData(world.engine);
        // The load is spread over frames. The loop gives up quietly after 20; the first test is
        // the one that asserts the themes arrived.
        for (int i = 0; i < 20 && !ThemeDatabase::loaded(world.engine); ++i) world.step();
    }

    void buildShop(Scene& s) {
        Object& templates = s.createObject("Templates");
        // An inactive parent keeps the row templates and power-ups beneath it dormant.
        templates.setActive(false);
        Object& catalogue = s.createObject("Consumables", &templates);
        auto& database = s.createObject("Database").addComponent<ConsumableDatabase>();
        database.consumbales = {&s.createObject("Magnet", &catalogue).addComponent<CoinMagnet>(),
                                &s.createObject("Invincible", &catalogue).addComponent<Invincibility>(),
                                &s.createObject("Life", &catalogue).addComponent<ExtraLife>()};
        Object& row = rowTemplate(s, "Row", templates);
        Object& header = rowTemplate(s, "Header", templates);
        // One lambda serves the four list types: component is a reference to a typed pointer of
        // the fixture, whose pointee gives the type to add, and the same pointer is then set to
        // the new list. ShopUI shows one list at a time, so each starts inactive.
        auto list = [&](auto& component, const char* name) {
            Object& o = s.createObject(name);
            auto& l = o.addComponent<std::remove_reference_t<decltype(*component)>>();
            l.itemTemplate = &row;
            l.listRoot = &s.createObject("Rows", &o);
            o.setActive(false);
            component = &l;
        };
        list(items, "ItemList");
        list(characters, "CharacterList");
        list(accessories, "AccessoriesList");
        list(themes, "ThemeList");
        // Of the four lists, this one mixes two kinds of row. The header comes from the same
        // builder as an item row, so names() reads both alike.
        accessories->headerTemplate = &header;
        Object& o = s.createObject("ShopUI");
        ui = &o.addComponent<ShopUI>();
        ui->consumableDatabase = &database;
        ui->itemList = items;
        ui->characterList = characters;
        ui->accessoriesList = accessories;
        ui->themeList = themes;
        ui->coinCounter = &s.createObject("Coins", &o).addComponent<Label>();
        ui->premiumCounter = &s.createObject("Premium", &o).addComponent<Label>();
    }

    PlayerData& player() { return PlayerData::instance(world.engine); }
    /// the shop opened over the runner with this purse
    void openShop(int coins, int premium) {
        player().coins = coins;
        player().premium = premium;
        world.engine.loadSceneAdditive("shop");
        world.step();
        world.step();
    }
    static std::vector<std::string> names(const ShopList& list) {
        std::vector<std::string> out;
        for (auto* row : list.rows()) out.push_back(row->nameText->text());
        return out;
    }
    // Finds the nth row of that name, counting from 0. The count drops only on a name match, since
    // && stops before it otherwise: with nth 1, the first Party Hat is passed over and the second
    // returned. With no match it records a failure and falls back to the first row, which needs a
    // list that is not empty. The reference is good until the tab is rebuilt.
    static ShopItemListItem& row(const ShopList& list, const std::string& name, int nth = 0) {
        for (auto* r : list.rows())
            if (r->nameText->text() == name && nth-- == 0) return *r;
        ADD_FAILURE() << "no row " << name;
        return *list.rows().front();
    }
    static bool enabled(const ShopItemListItem& r) { return r.buyButton->interactable; }
    static std::string buttonText(const ShopItemListItem& r) { return r.buyButton->label()->text(); }
    static std::string buttonSprite(const ShopItemListItem& r) {
        return r.buyButton->object().getComponent<Image>()->sprite;
    }
    // Reads the file anew rather than the live PlayerData, so it shows what a purchase wrote. A
    // missing file is parsed as empty text; when no record comes out, the failure is recorded and
    // a default record returned so the caller can go on.
    PlayerData::Record savedRecord() {
        PlayerData::ReadError error;
        auto record = PlayerData::Parse(readWholeFile(data / "save.bin").value_or(""), error, nullptr);
        EXPECT_TRUE(record) << error.what;
        return record ? std::move(*record) : PlayerData::Record{};
    }

    // Declared first because data and streaming are built from it, and so destroyed last, after
    // the engine that uses the folder.
    ju::test::TempFolder root;
    const std::filesystem::path data = root / "data";
    const std::filesystem::path streaming = root / "streaming";
    ju::test::HeadlessWorld world;
    ShopUI* ui = nullptr;
    ShopItemList* items = nullptr;
    ShopCharacterList* characters = nullptr;
    ShopAccessoriesList* accessories = nullptr;
    ShopThemeList* themes = nullptr;
};

TEST_F(ShopTest, OpensOnThePowerUpsAndRebuildsEachTabItOpens) {
    ASSERT_TRUE(ThemeDatabase::loaded(world.engine));
    openShop(100, 0);
    ASSERT_TRUE(world.engine.findScene("main")) << "the shop lies over the runner";
    EXPECT_EQ(ui->openList(), static_cast<ShopList*>(items));
    EXPECT_TRUE(items->object().activeSelf());
    const std::vector<std::string> powerUps{"Magnet", "Invincible", "Life"};
    EXPECT_EQ(names(*items), powerUps) << "in the order of the power-up types";
    const auto firstRows = items->rows();

    ui->OpenCharacterList();
    EXPECT_FALSE(items->object().activeSelf());
    EXPECT_TRUE(characters->object().activeSelf());
    EXPECT_EQ(names(*characters), (std::vector<std::string>{"Alley Tom", "Cat Burglar", "Plain"}));
    ui->OpenThemeList();
    EXPECT_EQ(names(*themes), (std::vector<std::string>{"Day", "Night"}));
    ui->OpenItemList();
    EXPECT_EQ(ui->openList(), static_cast<ShopList*>(items));
    EXPECT_EQ(names(*items), powerUps);
    EXPECT_NE(items->rows().front(), firstRows.front()) << "rows are made anew";
    // The step lets the removal of the old rows take effect before the children are counted: 3 is
    // one set of rows, 6 would be two.
    world.step();
    EXPECT_EQ(items->listRoot->transform().children().size(), 3u) << "the old rows are gone";

    // The counters follow the purse every frame.
    player().coins = 4321;
    player().premium = 7;
    world.step();
    EXPECT_EQ(ui->coinCounter->text(), "4321");
    EXPECT_EQ(ui->premiumCounter->text(), "7");
}

TEST_F(ShopTest, PricesTheyCannotPayDisableRowsAgainAfterEveryPurchase) {
    // The purse is spent to nothing: 2250 less 750 for the magnet leaves 1500, and the
    // invincibility takes those 1500 and all 5 premium.
    openShop(2250, 5);
    // Buying a power-up updates its list in place, so these references hold through the whole
    // test, unlike those to character rows.
    ShopItemListItem& magnet = row(*items, "Magnet");
    ShopItemListItem& invincible = row(*items, "Invincible");
    ShopItemListItem& life = row(*items, "Life");
    EXPECT_EQ(magnet.pricetext->text(), "750");
    EXPECT_FALSE(magnet.premiumText->object().parent()->activeSelf()) << "no premium price, no premium tag";
    EXPECT_TRUE(invincible.premiumText->object().parent()->activeSelf());
    EXPECT_EQ(invincible.premiumText->text(), "5");
    EXPECT_EQ(buttonSprite(magnet), "button_buy");

    struct Expect {
        ShopItemListItem* row;
        bool enabled;
        Vec4 price, premium;
        const char* count;
    };
    auto check = [](const char* when, std::initializer_list<Expect> rows) {
        for (const auto& e : rows) {
            SCOPED_TRACE(std::string(when) + ": " + e.row->nameText->text());
            EXPECT_EQ(enabled(*e.row), e.enabled);
            EXPECT_EQ(e.row->pricetext->color, e.price);
            EXPECT_EQ(e.row->premiumText->color, e.premium);
            EXPECT_EQ(e.row->countText->text(), e.count);
        }
    };
    check("at first", {{&magnet, true, k_black, k_black, "0"},
                       {&invincible, true, k_black, k_black, "0"},
                       {&life, true, k_black, k_black, "0"}});

    magnet.buyButton->click();
    EXPECT_EQ(player().coins, 1500);
    // Indexing adds an entry for a type that is missing, so it is used here on one just bought.
    // The saved map is compared whole below, and the life has no entry there, not even a 0.
    EXPECT_EQ(player().consumables[ConsumableType::COIN_MAG], 1);
    // 1500 coins still cover the invincibility but not the life, whose premium price stays black
    // because the 5 premium are untouched.
    check("after a magnet", {{&magnet, true, k_black, k_black, "1"},
                             {&invincible, true, k_black, k_black, "0"},
                             {&life, false, k_red, k_black, "0"}});

    invincible.buyButton->click();
    EXPECT_EQ(player().coins, 0);
    EXPECT_EQ(player().premium, 0);
    // With 0 premium the magnet's premium price is still black, since it asks for none.
    check("with nothing left", {{&magnet, false, k_red, k_black, "1"},
                                {&invincible, false, k_red, k_red, "1"},
                                {&life, false, k_red, k_red, "0"}});
    magnet.buyButton->click();
    EXPECT_EQ(player().coins, 0) << "a disabled button buys nothing";

    const auto saved = savedRecord();
    EXPECT_EQ(saved.coins, 0);
    EXPECT_EQ(saved.premium, 0);
    EXPECT_EQ(saved.consumables,
              (std::map<ConsumableType, int32_t>{{ConsumableType::COIN_MAG, 1}, {ConsumableType::INVINCIBILITY, 1}}));
}

TEST_F(ShopTest, ABoughtCharacterOrThemeShowsOwnedInTheRebuiltTab) {
    openShop(600, 1);
    ui->OpenCharacterList();
    EXPECT_EQ(buttonText(row(*characters, "Alley Tom")), "Owned") << "the first character is everyone's";
    EXPECT_EQ(buttonSprite(row(*characters, "Alley Tom")), "button_owned");
    ShopItemListItem& burglar = row(*characters, "Cat Burglar");
    ASSERT_TRUE(enabled(burglar));
    EXPECT_EQ(buttonText(burglar), "Buy");
    // 600 coins less 500 leave 100, enough for Plain at 50. The click rebuilds the tab, so the
    // burglar row is not read after it; only its address is compared.
    burglar.buyButton->click();

    EXPECT_EQ(player().coins, 100);
    EXPECT_EQ(player().characters, (std::vector<std::string>{"Alley Tom", "Cat Burglar"}));
    EXPECT_EQ(savedRecord().characters, player().characters);
    ShopItemListItem& bought = row(*characters, "Cat Burglar");
    EXPECT_NE(&bought, &burglar) << "the tab is rebuilt";
    EXPECT_FALSE(enabled(bought));
    EXPECT_EQ(buttonText(bought), "Owned");
    EXPECT_EQ(buttonSprite(bought), "button_owned");
    EXPECT_TRUE(enabled(row(*characters, "Plain"))) << "50 coins still buy the plain one";

    ui->OpenThemeList();
    ShopItemListItem& night = row(*themes, "Night");
    EXPECT_FALSE(enabled(night)) << "800 coins and 2 premium are out of reach";
    EXPECT_EQ(night.pricetext->color, k_red);
    EXPECT_EQ(night.premiumText->color, k_red);
    EXPECT_EQ(buttonText(night), "Buy") << "too dear is not owned";
    EXPECT_EQ(buttonText(row(*themes, "Day")), "Owned");
}

TEST_F(ShopTest, AccessoriesOfOneNameAreOwnedPerCharacter) {
    openShop(150, 0);
    ui->OpenAccessoriesList();
    // Headers for the characters with accessories only, each followed by its hat.
    EXPECT_EQ(names(*accessories), (std::vector<std::string>{"Alley Tom", "Party Hat", "Cat Burglar", "Party Hat"}));
    // Index 1 is the second Party Hat, under the Cat Burglar header. The player does not own that
    // character; its accessory can be bought all the same.
    ShopItemListItem& burglarsHat = row(*accessories, "Party Hat", 1);
    burglarsHat.buyButton->click();

    EXPECT_EQ(player().characterAccessories, std::vector<std::string>{"Cat Burglar:Party Hat"});
    EXPECT_EQ(savedRecord().characterAccessories, player().characterAccessories);
    EXPECT_EQ(buttonText(burglarsHat), "Owned");
    ShopItemListItem& tomsHat = row(*accessories, "Party Hat", 0);
    EXPECT_EQ(buttonText(tomsHat), "Buy") << "Alley Tom's hat is another item";
    EXPECT_FALSE(enabled(tomsHat)) << "50 coins left for a 100-coin hat";
    EXPECT_EQ(tomsHat.pricetext->color, k_red);
}

TEST_F(ShopTest, TheCloseButtonUnloadsOnlyTheShop) {
    openShop(0, 0);
    ui->CloseScene();
    // The unload takes effect with the step. The ui pointer and the lists belong to the shop, so
    // they are not used past this point.
    world.step();
    EXPECT_FALSE(world.engine.findScene("shop"));
    EXPECT_TRUE(world.engine.findScene("main"));
}

}  // namespace
}  // namespace ju::runner
