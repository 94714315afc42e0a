/*
 * Fills the shop's tabs with rows and wires each sellable row to two closures, one that buys and
 * one that re-checks. Populate clears the old rows, then takes the catalogue's entries through
 * addRow, fillRow and bindRow; characters, themes and accessories share addOwnedRow for this. A
 * purchase pays, adds the item and saves, then re-runs the checks or rebuilds the list. The checks
 * hold plain row pointers, so they must be forgotten whenever the rows are destroyed.
 */
#include "runner/ui/shop_list.h"

#include <algorithm>
#include <string>

#include "platform/engine.h"
#include "platform/field.h"
#include "platform/object.h"
#include "platform/ui.h"
#include "runner/data/character.h"
#include "runner/data/character_database.h"
#include "runner/data/player_data.h"
#include "runner/run/consumable.h"
#include "runner/run/consumable_database.h"
#include "runner/run/theme_data.h"
#include "runner/run/theme_database.h"
#include "runner/ui/shop_item_list_item.h"

namespace ju::runner {

namespace {

const Vec4 k_priceRed{1.0f, 0.0f, 0.0f, 1.0f};
const Vec4 k_priceBlack{0.0f, 0.0f, 0.0f, 1.0f};

bool holds(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

// ------------------------------------------------------------------ common part

void ShopList::visitFields(FieldVisitor& v) {
    JU_FIELD(v, itemTemplate);
    JU_FIELD(v, listRoot);
}

void ShopList::Open() {
    Populate();
    object().setActive(true);
}

// The rows themselves stay under listRoot until the next Populate clears them; with their checks
// gone, a Refresh on a closed list does nothing.
void ShopList::Close() {
    object().setActive(false);
    m_RefreshCallback.clear();
}

void ShopList::Refresh() {
    // A check may not add or drop checks, but walk a copy all the same.
    const auto callbacks = m_RefreshCallback;
    for (const auto& check : callbacks) check();
}

std::vector<ShopItemListItem*> ShopList::rows() const {
    std::vector<ShopItemListItem*> out;
    if (!listRoot) return out;
    for (Transform* child : listRoot->transform().children()) {
        Object& row = child->object();
        // Rows cleared by a rebuild can still be listed as children while they wait to be
        // destroyed; without this test old and new rows would come back together.
        if (row.destroyPending()) continue;
        if (auto* item = row.getComponent<ShopItemListItem>()) out.push_back(item);
    }
    return out;
}

PlayerData& ShopList::playerData() const { return PlayerData::instance(engine()); }

void ShopList::clearRows() {
    // Dropped along with the rows, since each check holds a plain pointer to its row and a later
    // Refresh would call it on a destroyed one.
    m_RefreshCallback.clear();
    for (Transform* child : listRoot->transform().children()) child->object().destroy();
}

ShopItemListItem* ShopList::addRow(Object& rowTemplate) {
    Object& row = engine().instantiate(rowTemplate, &listRoot->transform());
    row.setActive(true);
    auto* item = row.getComponent<ShopItemListItem>();
    if (!item) {
        engine().log().error("Shop list '" + object().name() + "': the row template '" + rowTemplate.name() +
                             "' has no ShopItemListItem");
        row.destroy();
    }
    return item;
}

void ShopList::fillRow(ShopItemListItem& row, const std::string& sprite, const std::string& name, int price,
                       int premiumPrice) {
    row.icon->sprite = sprite;
    row.nameText->setText(name);
    row.pricetext->setText(std::to_string(price));
    if (auto* image = row.buyButton->object().getComponent<Image>()) image->sprite = row.buyButtonSprite;
    Object* premiumHolder = row.premiumText->object().parent();
    // A premium price of 0 hides the label's parent and leaves the text as it was; 1 or more shows
    // both.
    const bool hasPremium = premiumPrice >= 1;
    if (premiumHolder) premiumHolder->setActive(hasPremium);
    if (hasPremium) row.premiumText->setText(std::to_string(premiumPrice));
}

void ShopList::bindRow(ShopItemListItem& row, std::function<void()> buy, std::function<void()> check) {
    row.buyButton->onClick.bind("Buy", std::move(buy));
    m_RefreshCallback.push_back(check);
    check();
}

// Coins and premium are tested apart, and failing either one disables the button. The comparison
// is strict: with 100 coins a price of 100 can be bought and 101 turns red. Nothing here enables
// the button again, so a row that was too dear stays disabled until a rebuild makes a new one.
void ShopList::checkPrices(ShopItemListItem& row, int price, int premiumPrice) const {
    const PlayerData& data = playerData();
    if (price > data.coins) {
        row.buyButton->interactable = false;
        row.pricetext->color = k_priceRed;
    } else {
        row.pricetext->color = k_priceBlack;
    }
    if (premiumPrice > data.premium) {
        row.buyButton->interactable = false;
        row.premiumText->color = k_priceRed;
    } else {
        row.premiumText->color = k_priceBlack;
    }
}

// Runs after checkPrices and leaves its colours alone, so an owned item is disabled even when the
// player could pay for it.
void ShopList::markOwned(ShopItemListItem& row) {
    row.buyButton->interactable = false;
    if (auto* image = row.buyButton->object().getComponent<Image>()) image->sprite = row.disabledButtonSprite;
    if (Label* label = row.buyButton->label()) label->setText("Owned");
}

// Neither tests the balance nor saves: the row's check must have left the button enabled, and the
// caller has to see to saving.
void ShopList::pay(int price, int premiumPrice) const {
    PlayerData& data = playerData();
    data.coins -= price;
    data.premium -= premiumPrice;
}

// ------------------------------------------------------------------ power-ups

void ShopItemList::Populate() {
    clearRows();
    for (ConsumableType type : s_ConsumablesTypes) {
        Consumable* consumable = ConsumableDatabase::GetConsumbale(engine(), type);
        // The type list also has NONE and MAX_COUNT; a type for which the database gives no
        // power-up gets no row.
        if (!consumable) continue;
        ShopItemListItem* row = addRow(*itemTemplate);
        // All rows share one template, so a bad one would fail for each item: stop after the first
        // logged error.
        if (!row) return;
        const int price = consumable->GetPrice();
        const int premiumPrice = consumable->GetPremiumCost();
        fillRow(*row, consumable->icon, consumable->GetConsumableName(), price, premiumPrice);
        bindRow(
            *row,
            [this, type, price, premiumPrice] {
                // Paid before Add, because Add saves and the saved data must already hold the
                // smaller purse.
                pay(price, premiumPrice);
                playerData().Add(type);  // saves
                Refresh();
            },
            [this, row, type, price, premiumPrice] {
                const auto& held = playerData().consumables;
                auto it = held.find(type);
                row->countText->setText(std::to_string(it == held.end() ? 0 : it->second));
                checkPrices(*row, price, premiumPrice);
            });
    }
}

// ------------------------------------------------------------------ things owned by name

bool ShopList::addOwnedRow(Object& rowTemplate, const OwnedItem& item, void (PlayerData::*add)(std::string),
                           const std::vector<std::string> PlayerData::*owned, bool rebuild) {
    ShopItemListItem* row = addRow(rowTemplate);
    if (!row) return false;
    fillRow(*row, item.sprite, item.name, item.price, item.premiumPrice);
    bindRow(
        *row,
        [this, item, add, rebuild] {
            // Payment and item both go in before Save, so that they are stored together.
            pay(item.price, item.premiumPrice);
            (playerData().*add)(item.ownedName);
            playerData().Save();
            if (rebuild)
                Populate();
            else
                Refresh();
        },
        [this, row, item, owned] {
            checkPrices(*row, item.price, item.premiumPrice);
            if (holds(playerData().*owned, item.ownedName)) markOwned(*row);
        });
    return true;
}

void ShopCharacterList::Populate() {
    clearRows();
    const auto* characters = CharacterDatabase::dictionary(engine());
    if (!characters) return;
    for (const auto& [name, c] : *characters) {
        if (!c) continue;
        // Ownership goes by the character's own name, which is also the name shown, and not by the
        // dictionary key.
        const OwnedItem item{c->icon, c->characterName, c->characterName, c->cost, c->premiumCost};
        if (!addOwnedRow(*itemTemplate, item, &PlayerData::AddCharacter, &PlayerData::characters, true)) return;
    }
}

void ShopThemeList::Populate() {
    clearRows();
    const auto* themes = ThemeDatabase::dictionary(engine());
    if (!themes) return;
    for (const auto& [name, t] : *themes) {
        if (!t) continue;
        const OwnedItem item{t->themeIcon, t->themeName, t->themeName, t->cost, t->premiumCost};
        if (!addOwnedRow(*itemTemplate, item, &PlayerData::AddTheme, &PlayerData::themes, true)) return;
    }
}

void ShopAccessoriesList::visitFields(FieldVisitor& v) {
    ShopList::visitFields(v);
    JU_FIELD(v, headerTemplate);
}

void ShopAccessoriesList::Populate() {
    clearRows();
    const auto* characters = CharacterDatabase::dictionary(engine());
    if (!characters) return;
    for (const auto& [name, character] : *characters) {
        if (!character || character->accessories.empty()) continue;
        ShopItemListItem* header = addRow(*headerTemplate);
        if (!header) return;
        // A header gets a name only; without bindRow it has no check, so Refresh passes it by.
        header->nameText->setText(character->characterName);
        for (CharacterAccessories* a : character->accessories) {
            if (!a) continue;
            // Owned under the character's name too: two characters' hats of one name are two items.
            const OwnedItem item{a->accessoryIcon, a->accessoryName, character->characterName + ":" + a->accessoryName,
                                 a->cost, a->premiumCost};
            // No rebuild here: the rows stay, and Refresh lets the bought row's check mark it
            // owned while the others are tested against the smaller purse.
            if (!addOwnedRow(*itemTemplate, item, &PlayerData::AddAccessory, &PlayerData::characterAccessories, false))
                return;
        }
    }
}

}  // namespace ju::runner
