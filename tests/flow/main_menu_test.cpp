// The main menu: the first-start set-up, the settings page and the name it saves, and the
// texts it shows in the device's language.

#include <string>
#include <vector>

#include "flow/main_menu_script.h"
#include "flow_fixture.h"

using namespace ju::flow;

namespace ju::test {
namespace {

/// Every write to one store key, in order.
class KeyWrites final : public PrefsListener {
public:
    KeyWrites(Prefs& store, std::string key) : m_store(store), m_key(std::move(key)) { store.setListener(this); }
    ~KeyWrites() override { m_store.setListener(nullptr); }
    void onPrefsWrite(std::string_view key, const PrefsValue&) override { count += key == m_key ? 1 : 0; }
    int count = 0;

private:
    Prefs& m_store;
    std::string m_key;
};

class MainMenu : public FlowWorld {
protected:
    MainMenuScript& menu() { return *find("MainMenuScript").getComponent<MainMenuScript>(); }
    /// types the name on the settings page and presses save
    void saveName(const std::string& typed) {
        nameField().type(typed);
        click("PlayerNameUpdateButtonFunc");
    }
};

TEST_F(MainMenu, TheFirstStartOpensTheSettingsPageAndNamesThePlayerYouOnce) {
    store().setInt("GameOverGate", 1);
    open("MainMenu");
    EXPECT_TRUE(shown("SettingsPanelPass"));
    EXPECT_FALSE(shown("DoneTextNameUpdate"));
    EXPECT_EQ(nameField().text(), "");  // the field keeps the scene's text; the page was not filled
    EXPECT_EQ(store().getString("PlayerNameUpdate"), "You");
    EXPECT_EQ(store().getInt("FirstTimeNameUpdateGate"), 1);
    EXPECT_EQ(store().getInt("GameOverGate"), 0);
    EXPECT_EQ(menu().FirstTimeStartGate, 0);

    saveName("alex");
    // The next start of the app (same store) leaves the page closed and the name as saved.
    store().setInt("GameOverGate", 1);
    open("MainMenu");
    EXPECT_FALSE(shown("SettingsPanelPass"));
    EXPECT_EQ(store().getString("PlayerNameUpdate"), "Alex");
    EXPECT_EQ(store().getInt("GameOverGate"), 0);
    EXPECT_EQ(menu().FirstTimeStartGate, 1);
}

TEST_F(MainMenu, SavingUpperCasesOnlyTheFirstCharacterByTheLocalesRules) {
    struct Case {
        const char* locale;
        const char* typed;
        const char* stored;
        const char* first;  ///< passingSaveName
    };
    const Case cases[] = {
        {"en_US", "alex", "Alex", "A"},
        {"en_US", "aLEX mAy", "ALEX mAy", "A"},  // the rest stays exactly as typed
        {"en_US", "élodie", "Élodie", "É"},
        {"fr_FR", "\u00e9lodie", "\u00c9lodie", "\u00c9"},
        {"en_US", "e\u0301lodie", "E\u0301lodie", "E"},  // one code point: the accent follows as typed
        {"en_US", "1abc", "1abc", "1"},
        {"en_US", " alex", " alex", " "},
        {"en_US", "\U0001F600x", "\U0001F600x", "\U0001F600"},
        {"tr_TR", "istanbul", "İstanbul", "İ"},
        {"en_US", "istanbul", "Istanbul", "I"},
        {"de_DE", "ßen", "SSen", "SS"},    // the full mapping: one character becomes two
        {"en_US", "ǆemal", "Ǆemal", "Ǆ"},  // upper case, not title case
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " '" + c.typed + "'");
        store().setInt("FirstTimeNameUpdateGate", 1);
        open("MainMenu", c.locale);
        click("SettingsPageOnFunc");
        saveName(c.typed);
        EXPECT_EQ(store().getString("PlayerNameUpdate"), c.stored);
        EXPECT_EQ(nameField().text(), c.stored);
        EXPECT_EQ(menu().passingSaveName, c.first);
        EXPECT_TRUE(shown("DoneTextNameUpdate"));
    }
}

TEST_F(MainMenu, AnEmptyFieldStoresNothingAndConfirmsNothing) {
    open("MainMenu");
    click("SettingPageOffFunc");
    click("SettingsPageOnFunc");
    EXPECT_EQ(nameField().text(), "You");
    KeyWrites writes(store(), "PlayerNameUpdate");
    saveName("");
    EXPECT_EQ(writes.count, 0);
    EXPECT_EQ(store().getString("PlayerNameUpdate"), "You");
    EXPECT_FALSE(shown("DoneTextNameUpdate"));
    EXPECT_EQ(menu().passingSaveName, "");
}

TEST_F(MainMenu, TheLimitStopsTypingAtSixteenCharactersButNotTheCapital) {
    open("MainMenu", "de_DE");
    saveName("abcdefghijklmnopqrst");
    EXPECT_EQ(store().getString("PlayerNameUpdate"), "Abcdefghijklmnop");
    // Sixteen typed characters may store seventeen: the field limits typing only.
    saveName("ßbcdefghijklmnopqrst");
    EXPECT_EQ(store().getString("PlayerNameUpdate"), "SSbcdefghijklmnop");
}

TEST_F(MainMenu, ReopeningTheSettingsPageShowsTheStoredNameAndHidesTheConfirmation) {
    open("MainMenu");
    saveName("alex");
    EXPECT_TRUE(shown("DoneTextNameUpdate"));
    click("SettingPageOffFunc");
    EXPECT_FALSE(shown("SettingsPanelPass"));
    nameField().setText("typed but never saved");
    click("SettingsPageOnFunc");
    EXPECT_TRUE(shown("SettingsPanelPass"));
    EXPECT_FALSE(shown("DoneTextNameUpdate"));
    EXPECT_EQ(nameField().text(), "Alex");
}

TEST_F(MainMenu, TextsFollowTheDevicesLanguage) {
    struct Case {
        const char* locale;
        const char* play;
        const char* save;
        const char* saved;
        const char* loading;
    };
    const Case cases[] = {
        {"en_US", "PLAY", "SAVE", "Name saved!", "Loading."},
        {"de_DE", "SPIELEN", "SPEICHERN", "Name gespeichert!", "Lädt."},
        {"de_AT", "SPIELEN", "SPEICHERN", "Name gespeichert!", "Lädt."},
        {"fr_FR", "PLAY", "SAVE", "Name saved!", "Loading."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        open("MainMenu", c.locale);
        EXPECT_EQ(find("PlayButton").getComponent<Button>()->label()->text(), c.play);
        EXPECT_EQ(find("SaveNameButton").getComponent<Button>()->label()->text(), c.save);
        EXPECT_EQ(text("DoneTextNameUpdate"), c.saved);
        EXPECT_EQ(text("Loadingtxt1"), c.loading);
    }
}

}  // namespace
}  // namespace ju::test
