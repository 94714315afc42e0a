// The shop scene as the player meets it over the runner: opened on the power-ups of the shipped
// catalogue, every tab and buy button pressed by a finger at its place on the 720x1280 screen,
// rows inside their list, and the close button taking the player back to the runner.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/asset_bundles.h"
#include "platform/scroll_view.h"
#include "platform/ui.h"
#include "platform/ui_events.h"
#include "runner/run/consumable_database.h"
#include "runner/run/theme_database.h"
#include "runner/runner_fixture.h"
#include "runner/screens/shop_ui.h"
#include "runner/states/main_scene.h"
#include "runner/ui/shop_item_list_item.h"
#include "runner/ui/shop_list.h"
#include "scenes/game_scenes.h"

namespace ju::runner {
namespace {

class ShopSceneTest : public ::testing::Test {
protected:
    ShopSceneTest() {
        // The runner's scene stands in as an empty "main" that has loaded the catalogues.
        runner.load([](Scene& s) { s.createObject("Runner"); }, "main");
        ju::scenes::registerShopScene(engine());
        runner.playerData();
        for (int i = 0; i < 60 && !ThemeDatabase::loaded(engine()); ++i) runner.world.step();
        auto op = engine().service<AssetBundleManager>().loadAssetAsync("consumables", "consumableDatabase");
        for (int i = 0; i < 5 && !op->isDone; ++i) runner.world.step();
        if (op->asset) op->asset->getComponent<ConsumableDatabase>()->Load();
    }
    Engine& engine() { return runner.engine(); }
    PlayerData& data() { return runner.playerData(); }
    void openShop(int coins, int premium = 0) {
        data().coins = coins;
        data().premium = premium;
        engine().loadSceneAdditive("shop");
        runner.world.step();
        runner.world.step();
        ui = engine().findObject("ShopUI")->getComponent<ShopUI>();
    }
    /// a finger on the object's centre, lifted a frame later
    void press(const Object& o) {
        const Vec2 at = uiBox(o).center();
        auto& events = engine().service<UiEvents>();
        events.pointerDown(1, at);
        runner.world.step();
        events.pointerUp(1, at);
        runner.world.step();
    }
    void pressNamed(const char* name) {
        Object* o = engine().findScene("shop")->find(name);
        ASSERT_TRUE(o) << name;
        press(*o);
    }
    static std::vector<std::string> names(const ShopList& list) {
        std::vector<std::string> out;
        for (auto* row : list.rows()) out.push_back(row->nameText->text());
        return out;
    }

    test::RunnerWorld runner;
    ShopUI* ui = nullptr;
};

TEST_F(ShopSceneTest, TabsAndBuyButtonsAnswerAFingerAndRowsStayInTheirList) {
    ASSERT_TRUE(ThemeDatabase::loaded(engine()));
    openShop(40000, 12);
    ASSERT_TRUE(ui);
    EXPECT_EQ(ui->openList(), ui->itemList);
    EXPECT_EQ(names(*ui->itemList).size(), 4u) << "the shipped power-ups";
    EXPECT_EQ(ui->coinCounter->text(), "40000");

    // Every row lies across the middle of its list's window, and its buy button is what a finger
    // on it finds.
    const UiBox window = uiBox(ui->itemList->object());
    auto& events = engine().service<UiEvents>();
    for (auto* row : ui->itemList->rows()) {
        SCOPED_TRACE(row->nameText->text());
        const UiBox box = uiBox(row->object());
        EXPECT_GE(box.min.x, window.min.x);
        EXPECT_LE(box.max.x, window.max.x);
        if (!window.contains(box.center())) continue;
        Object* hit = events.raycast(uiBox(row->buyButton->object()).center());
        ASSERT_TRUE(hit);
        EXPECT_EQ(events.findHandler(*hit, PointerEventKind::Click), &row->buyButton->object());
    }

    // A power-up bought by a finger shows one held.
    ShopItemListItem* first = ui->itemList->rows().front();
    press(first->buyButton->object());
    EXPECT_EQ(first->countText->text(), "1");
    EXPECT_LT(data().coins, 40000);

    // The character tab, by its button: the second character bought becomes "Owned".
    pressNamed("CharactersTab");
    EXPECT_EQ(ui->openList(), ui->characterList);
    EXPECT_FALSE(ui->itemList->object().activeSelf());
    const auto characters = ui->characterList->rows();
    ASSERT_EQ(characters.size(), 2u);
    ShopItemListItem* other = nullptr;
    for (auto* row : characters)
        if (row->buyButton->interactable) other = row;
    ASSERT_TRUE(other) << "the second character can be bought";
    const std::string bought = other->nameText->text();
    press(other->buyButton->object());
    EXPECT_EQ(data().characters.back(), bought);
    for (auto* row : ui->characterList->rows())
        EXPECT_EQ(row->buyButton->label()->text(), "Owned") << row->nameText->text();

    // The accessory tab opens with a header per character that has accessories.
    pressNamed("AccessoriesTab");
    EXPECT_EQ(ui->openList(), ui->accessoriesList);
    EXPECT_FALSE(ui->accessoriesList->rows().empty());
    pressNamed("ThemesTab");
    EXPECT_EQ(ui->openList(), ui->themeList);
    EXPECT_EQ(names(*ui->themeList).size(), 2u);
    pressNamed("ItemsTab");
    EXPECT_EQ(ui->openList(), ui->itemList);
    EXPECT_EQ(ui->itemList->rows().front()->countText->text(), "1") << "rebuilt from what the player holds";
}

TEST_F(ShopSceneTest, TheShopCoversTheRunnerAndCloseLeavesOnlyTheRunner) {
    openShop(0);
    // Nothing of the runner's screen can be pressed through the shop.
    auto& events = engine().service<UiEvents>();
    for (Vec2 at : {Vec2{20.0f, 20.0f}, Vec2{360.0f, 640.0f}, Vec2{700.0f, 1260.0f}}) {
        Object* hit = events.raycast(at);
        ASSERT_TRUE(hit) << at.x << "," << at.y;
        EXPECT_EQ(&hit->scene(), engine().findScene("shop"));
    }
    pressNamed("CloseButton");
    runner.world.step();
    EXPECT_FALSE(engine().findScene("shop"));
    EXPECT_TRUE(engine().findScene("main"));
    EXPECT_EQ(runner.log.records().size(), 0u);
}

}  // namespace
}  // namespace ju::runner

namespace ju::runner::test {
namespace {

class ShopOverTheLoadout : public MainScene {};

TEST_F(ShopOverTheLoadout, ClosingTheShopShowsWhatWasBoughtOnTheLoadout) {
    open([](PlayerData& d) { d.coins = 1000; });
    ju::scenes::registerShopScene(runner.engine());
    EXPECT_FALSE(loadout->powerupSelect->activeSelf()) << "no power-up held yet";
    ASSERT_TRUE(press("GoToStore"));
    step();
    step();
    ASSERT_TRUE(runner.engine().findScene("shop"));
    EXPECT_EQ(top(), states::k_loadout) << "the shop lies over the loadout";
    ASSERT_TRUE(press("Buy")) << "the first power-up's buy button";
    EXPECT_EQ(data().coins, 250);
    ASSERT_TRUE(press("CloseScene"));
    step();
    EXPECT_FALSE(runner.engine().findScene("shop"));
    EXPECT_TRUE(loadout->powerupSelect->activeSelf()) << "the loadout was not refreshed";
    EXPECT_EQ(runner.log.records().size(), 0u);
}

}  // namespace
}  // namespace ju::runner::test
