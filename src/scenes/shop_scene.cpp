// "shop": the runner's shop, loaded over the runner's scene. A title bar with the close button,
// the purse, four tabs and one scrolling list per tab, each rebuilt from the catalogues when its
// tab opens. Laid out on the 720x1280 portrait canvas.

#include <array>
#include <memory>
#include <string>

#include "platform/key_map.h"
#include "platform/scroll_view.h"
#include "runner/run/consumable_database.h"
#include "runner/screens/shop_ui.h"
#include "runner/ui/shop_item_list_item.h"
#include "runner/ui/shop_list.h"
#include "scenes/game_scenes.h"
#include "scenes/runner_ui_kit.h"
#include "scenes/scene_kit.h"

using namespace ju::runner;

namespace ju::scenes {

namespace {

namespace rc = runnerui::colour;

constexpr Vec2 k_top{0.5f, 1.0f};
constexpr Vec2 k_bottom{0.5f, 0.0f};
constexpr Vec2 k_centre{0.5f, 0.5f};

/// One shop row: icon, name, prices, the held count and the buy button (first child: its label).
Object& rowTemplate(Kit& kit, Object& templates) {
    Object& row = kit.ui("ShopRow", &templates, k_centre, Vec2{0.0f}, Vec2{660.0f, 132.0f});
    row.addComponent<Image>(rc::k_row);
    auto& item = row.addComponent<ShopItemListItem>();
    item.icon = &kit.image("Icon", &row, {0.0f, 0.5f}, {70.0f, 0.0f}, {104.0f, 104.0f}, rc::k_iconBack);
    item.nameText = &kit.label("Name", &row, {0.0f, 0.5f}, {270.0f, 28.0f}, {240.0f, 48.0f}, "", 32.0f, rc::k_ink);
    kit.image("CoinIcon", &row, {0.0f, 0.5f}, {172.0f, -26.0f}, {30.0f, 30.0f}, rc::k_coin, runnerui::k_coinSprite);
    item.pricetext = &kit.label("Price", &row, {0.0f, 0.5f}, {238.0f, -26.0f}, {96.0f, 40.0f}, "", 28.0f, rc::k_ink);
    Object& premium = kit.ui("Premium", &row, {0.0f, 0.5f}, {340.0f, -26.0f}, {100.0f, 40.0f});
    kit.image("PremiumIcon", &premium, {0.0f, 0.5f}, {15.0f, 0.0f}, {28.0f, 28.0f}, rc::k_premium,
              runnerui::k_premiumSprite);
    item.premiumText =
        &kit.label("PremiumText", &premium, {0.0f, 0.5f}, {62.0f, 0.0f}, {64.0f, 40.0f}, "", 28.0f, rc::k_ink);
    // how many a power-up row's player holds, by the icon's corner (other rows leave it empty)
    item.countText = &kit.label("Count", &row, {0.0f, 0.5f}, {126.0f, -44.0f}, {48.0f, 36.0f}, "", 30.0f, rc::k_badge);
    Button& buy = kit.button("BuyButton", &row, {1.0f, 0.5f}, {-92.0f, 0.0f}, {152.0f, 76.0f}, "Buy", rc::k_buy);
    item.buyButton = &buy;
    item.buyButtonSprite = "button_buy";
    item.disabledButtonSprite = "button_owned";
    return row;
}

/// the accessory list's header: the character's name on a dark strip
Object& headerTemplate(Kit& kit, Object& templates) {
    Object& row = kit.ui("ShopHeader", &templates, k_centre, Vec2{0.0f}, Vec2{660.0f, 64.0f});
    row.addComponent<Image>(rc::k_header);
    auto& item = row.addComponent<ShopItemListItem>();
    item.nameText = &kit.label("Name", &row, k_centre, Vec2{0.0f}, {600.0f, 52.0f}, "", 32.0f, colour::k_white);
    return row;
}

template <class List>
List& list(Kit& kit, Object& parent, const char* name, Object& row) {
    runnerui::ScrollList scroll = runnerui::scrollList(kit, name, parent, k_bottom, {0.0f, 486.0f}, {680.0f, 892.0f});
    auto& l = scroll.window.addComponent<List>();
    l.itemTemplate = &row;
    l.listRoot = scroll.content;
    scroll.window.setActive(false);  // ShopUI opens one at a time
    return l;
}

void buildShop(Scene& scene) {
    Kit kit(scene);
    Object& canvas = kit.object("ShopCanvas");
    canvas.addComponent<Canvas>().sortOrder = runnerui::k_shopSortOrder;
    canvas.addComponent<KeyMap>().bind(ControlKey::Escape, {"CloseScene"});
    // Opaque over the whole screen: the runner's screen under it takes no presses.
    kit.backdrop("Backdrop", &canvas, rc::k_backdrop);

    Object& templates = kit.object("Templates", &canvas);
    templates.setActive(false);
    Object& row = rowTemplate(kit, templates);
    Object& header = headerTemplate(kit, templates);

    Object& shop = kit.object("ShopUI", &canvas);
    auto& ui = shop.addComponent<ShopUI>();

    // Title bar with the way out.
    Object& bar = kit.ui("TitleBar", &canvas, k_top, {0.0f, -56.0f}, {k_canvasWidth, 112.0f});
    bar.addComponent<Image>(rc::k_bar);
    kit.label("Title", &bar, {0.0f, 0.5f}, {150.0f, 0.0f}, {260.0f, 70.0f}, "Shop", 52.0f, colour::k_white);
    Button& close =
        kit.button("CloseButton", &bar, {1.0f, 0.5f}, {-96.0f, 0.0f}, {160.0f, 72.0f}, "Close", rc::k_close);
    close.onClick.bind("CloseScene", [&ui] { ui.CloseScene(); });

    // The purse.
    Object& purse = kit.ui("Purse", &canvas, k_top, {0.0f, -166.0f}, {680.0f, 84.0f});
    purse.addComponent<Image>(rc::k_panel);
    kit.image("CoinIcon", &purse, {0.0f, 0.5f}, {60.0f, 0.0f}, {48.0f, 48.0f}, rc::k_coin, runnerui::k_coinSprite);
    ui.coinCounter =
        &kit.label("CoinCounter", &purse, {0.0f, 0.5f}, {190.0f, 0.0f}, {200.0f, 60.0f}, "0", 40.0f, colour::k_white);
    kit.image("PremiumIcon", &purse, {0.5f, 0.5f}, {60.0f, 0.0f}, {44.0f, 44.0f}, rc::k_premium,
              runnerui::k_premiumSprite);
    ui.premiumCounter = &kit.label("PremiumCounter", &purse, {0.5f, 0.5f}, {180.0f, 0.0f}, {180.0f, 60.0f}, "0", 40.0f,
                                   colour::k_white);

    // The tabs.
    struct Tab {
        const char* name;
        const char* text;
        const char* operation;
        void (ShopUI::*open)();
    };
    const Tab tabs[] = {{"ItemsTab", "Items", "OpenItemList", &ShopUI::OpenItemList},
                        {"CharactersTab", "Characters", "OpenCharacterList", &ShopUI::OpenCharacterList},
                        {"AccessoriesTab", "Accessories", "OpenAccessoriesList", &ShopUI::OpenAccessoriesList},
                        {"ThemesTab", "Themes", "OpenThemeList", &ShopUI::OpenThemeList}};
    Object& tabRow = kit.ui("Tabs", &canvas, k_top, {0.0f, -262.0f}, {700.0f, 80.0f});
    // The open tab's button is lit; the shop opens on the first.
    auto looks = std::make_shared<std::array<Image*, 4>>();
    for (int i = 0; i < 4; ++i) {
        Button& tab = kit.button(tabs[i].name, &tabRow, {0.0f, 0.5f}, {88.0f + 175.0f * static_cast<float>(i), 0.0f},
                                 {168.0f, 70.0f}, tabs[i].text, i == 0 ? rc::k_tabOpen : rc::k_tab);
        tab.label()->fontSize = 26.0f;
        (*looks)[static_cast<size_t>(i)] = tab.object().getComponent<Image>();
        tab.onClick.bind(tabs[i].operation, [&ui, open = tabs[i].open] { (ui.*open)(); });
        tab.onClick.bind("LightTab", [looks, i] {
            for (int j = 0; j < 4; ++j) (*looks)[static_cast<size_t>(j)]->setColor(j == i ? rc::k_tabOpen : rc::k_tab);
        });
    }

    // One scrolling list per tab, all in the same place.
    ui.itemList = &list<ShopItemList>(kit, canvas, "ItemList", row);
    ui.characterList = &list<ShopCharacterList>(kit, canvas, "CharacterList", row);
    auto& accessories = list<ShopAccessoriesList>(kit, canvas, "AccessoriesList", row);
    accessories.headerTemplate = &header;
    ui.accessoriesList = &accessories;
    ui.themeList = &list<ShopThemeList>(kit, canvas, "ThemeList", row);

    // The power-ups come from the catalogue the runner's scene loaded before the shop could be
    // opened; the shop's own database lists none, so its Load leaves that catalogue as it is.
    ui.consumableDatabase = &kit.object("ConsumableDatabase").addComponent<ConsumableDatabase>();
}

}  // namespace

void registerShopScene(Engine& engine) { engine.registerScene(ShopUI::k_ShopSceneName, buildShop); }

}  // namespace ju::scenes
