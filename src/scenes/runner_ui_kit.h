#pragma once
// The runner's screens share a look: their colours, the sprite names the window draws as coins
// and gems, the canvas orders that keep the shop over the runner's screens, and the scrolling
// list the shop, the missions and the leaderboards hold their rows in.

#include <string>

#include "platform/object.h"
#include "platform/scroll_view.h"
#include "platform/ui.h"
#include "scenes/scene_kit.h"

namespace ju::scenes::runnerui {

/// the shop's canvas draws over every canvas of the runner's own scene
inline constexpr int k_shopSortOrder = 50;
/// sprite names the window draws as a gold coin and a premium gem
inline constexpr const char* k_coinSprite = "icon_coin";
inline constexpr const char* k_premiumSprite = "icon_premium";

namespace colour {
inline constexpr Vec4 k_backdrop{0.16f, 0.22f, 0.36f, 1.0f};
inline constexpr Vec4 k_bar{0.09f, 0.13f, 0.24f, 1.0f};
inline constexpr Vec4 k_panel{0.10f, 0.15f, 0.28f, 0.92f};
inline constexpr Vec4 k_listBack{0.22f, 0.29f, 0.45f, 1.0f};
/// rows are pale: prices are written in black, or red when out of reach
inline constexpr Vec4 k_row{0.95f, 0.95f, 0.92f, 1.0f};
inline constexpr Vec4 k_header{0.33f, 0.22f, 0.52f, 1.0f};
inline constexpr Vec4 k_iconBack{0.80f, 0.86f, 0.95f, 1.0f};
inline constexpr Vec4 k_ink{0.08f, 0.08f, 0.10f, 1.0f};
inline constexpr Vec4 k_coin{0.98f, 0.78f, 0.16f, 1.0f};
inline constexpr Vec4 k_premium{0.86f, 0.22f, 0.62f, 1.0f};
inline constexpr Vec4 k_badge{0.20f, 0.45f, 0.95f, 1.0f};
inline constexpr Vec4 k_buy{0.15f, 0.68f, 0.30f, 1.0f};
inline constexpr Vec4 k_tab{0.25f, 0.42f, 0.78f, 1.0f};
inline constexpr Vec4 k_tabOpen{0.96f, 0.62f, 0.16f, 1.0f};
inline constexpr Vec4 k_close{0.85f, 0.25f, 0.25f, 1.0f};
}  // namespace colour

/// A scroll view's window and the content object its rows go under.
struct ScrollList {
    Object& window;
    Object* content;
};

/// A window of `size` placed in `parent` (anchor, offset as in Kit::ui) with a background, and
/// a content object anchored to its top that stacks rows `spacing` apart.
inline ScrollList scrollList(Kit& kit, std::string name, Object& parent, Vec2 anchor, Vec2 offset, Vec2 size,
                             float spacing = 12.0f, Vec4 background = colour::k_listBack,
                             std::string contentName = {}) {
    Object& window = kit.ui(name, &parent, anchor, offset, size);
    window.addComponent<ju::Image>(background);
    auto& view = window.addComponent<ju::ScrollView>();
    Object& content = kit.object(contentName.empty() ? name + "Rows" : contentName, &window);
    auto& rect = content.addComponent<ju::UiRect>();
    rect.anchorMin = Vec2{0.0f, 1.0f};
    rect.anchorMax = Vec2{1.0f, 1.0f};
    rect.pivot = Vec2{0.5f, 1.0f};
    rect.sizeDelta = Vec2{0.0f, size.y};
    auto& layout = content.addComponent<ju::VerticalLayout>();
    layout.spacing = spacing;
    layout.padding = spacing;
    view.content = &content;
    return ScrollList{window, &content};
}

}  // namespace ju::scenes::runnerui
