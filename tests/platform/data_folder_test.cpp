/*
 * Checks how the game picks its data folder, makes it and shares it between engines. The first
 * test feeds resolveDataFolder a table of command line and environment values, and the second lets
 * ensureFolder meet missing, existing and blocked paths. The last opens one real folder from
 * several engines in turn: the first takes it, and what a later one gets depends on the
 * SharedDataFolder mode it asks for.
 */
#include "platform/data_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/app_setup.h"
#include "platform/engine.h"
#include "platform/fileio.h"
#include "platform/log.h"
#include "temp_folder.h"

namespace ju {
namespace {

using test::TempFolder;
using test::writeText;

// Sets or clears a variable for one scope and puts the old value back afterwards.
class EnvOverride {
public:
    // A null value unsets the variable, while "" sets it to the empty string; the table below
    // needs both. The old value is copied before the change, because the pointer from getenv may
    // not survive setenv or unsetenv.
    EnvOverride(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~EnvOverride() {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }
    // A copy would put the old value back a second time, perhaps over a newer override.
    EnvOverride(const EnvOverride&) = delete;
    EnvOverride& operator=(const EnvOverride&) = delete;

private:
    // Kept as a pointer, so the name has to outlive the object; the string literals used here do.
    const char* m_name;
    // Empty when the variable was unset before, which the destructor must tell from one set to "".
    std::optional<std::string> m_old;
};

TEST(DataFolderTest, ResolvesCommandLineThenXdgThenHome) {
    struct Case {
        const char* name;
        std::optional<std::filesystem::path> cli;
        const char* xdg;   ///< nullptr: unset
        const char* home;  ///< nullptr: unset
        std::filesystem::path expected;
    };
    // An XDG value counts only when it is an absolute path: "rel/xdg" is passed over, so a home of
    // /home/p gives /home/p/.local/share/jumpup. A command line path is taken as it stands, with
    // no "jumpup" added.
    const Case cases[] = {
        {"command line wins", "/games/data", "/xdg", "/home/p", "/games/data"},
        {"relative command line is kept", "saves", "/xdg", "/home/p", "saves"},
        {"empty command line is ignored", std::filesystem::path(), "/xdg", "/home/p", "/xdg/jumpup"},
        {"xdg", std::nullopt, "/xdg", "/home/p", "/xdg/jumpup"},
        {"empty xdg", std::nullopt, "", "/home/p", "/home/p/.local/share/jumpup"},
        {"relative xdg is ignored", std::nullopt, "rel/xdg", "/home/p", "/home/p/.local/share/jumpup"},
        {"no xdg", std::nullopt, nullptr, "/home/p", "/home/p/.local/share/jumpup"},
        {"no home at all", std::nullopt, nullptr, nullptr, "jumpup-data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnvOverride xdg("XDG_DATA_HOME", c.xdg);
        EnvOverride home("HOME", c.home);
        EXPECT_EQ(resolveDataFolder(c.cli), c.expected);
    }
}

TEST(DataFolderTest, EnsureFolderCreatesMissingFoldersAndRefusesAFile) {
    TempFolder dir;
    const auto nested = dir / "a" / "b" / "jumpup";
    std::string error;
    EXPECT_TRUE(ensureFolder(nested, &error)) << error;
    EXPECT_TRUE(std::filesystem::is_directory(nested));
    EXPECT_TRUE(ensureFolder(nested, &error)) << "an existing folder is fine";

    const auto file = dir / "taken";
    writeText(file, "x");
    EXPECT_FALSE(ensureFolder(file, &error));
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    // The parent is a regular file, so no folder can be made below it.
    EXPECT_FALSE(ensureFolder(file / "below", &error));
}

// The window's second game on a folder plays on in memory; the tools' refuses to start.
TEST(DataFolderTest, ASecondGameOnAFolderWritesNothingThere) {
    TempFolder dir;
    Engine owner;
    std::string error;
    ASSERT_TRUE(openDataFolder(owner, dir.path(), &error)) << error;
    owner.prefs().setString("PlayerNameUpdate", "First");
    owner.prefs().flush();
    const std::string prefsBefore = readWholeFile(dir / "prefs.json").value_or("");
    // Were this empty, the later check that the file did not change would prove little.
    ASSERT_FALSE(prefsBefore.empty());

    Engine tool;
    EXPECT_FALSE(openDataFolder(tool, dir.path(), &error));
    EXPECT_NE(error.find("the data folder '" + dir.path().string() + "' is in use by another game"), std::string::npos)
        << error;

    Engine window;
    LogCapture capture(window.log());
    ASSERT_TRUE(openDataFolder(window, dir.path(), &error, SharedDataFolder::PlayInMemory)) << error;
    EXPECT_EQ(capture.count(LogLevel::Error, "is in use by another game: playing on in memory"), 1);
    EXPECT_EQ(window.prefs().getString("PlayerNameUpdate"), "First") << "what the owner saved is read";
    EXPECT_FALSE(window.app().writesRefused().empty());
    window.prefs().setString("PlayerNameUpdate", "Second");
    window.prefs().flush();
    window.analytics().gameStarted();
    window.analytics().gameStarted();
    EXPECT_EQ(window.prefs().getString("PlayerNameUpdate"), "Second") << "kept in memory";
    EXPECT_EQ(readWholeFile(dir / "prefs.json"), prefsBefore);
    EXPECT_FALSE(std::filesystem::exists(dir / "analytics.jsonl"));
    EXPECT_EQ(unsavedData(window), "the preferences, analytics");
    // Counted after the refused save and both analytics events, so none of them added an error of
    // its own.
    EXPECT_EQ(capture.count(LogLevel::Error), 1) << "one line for the whole folder";
    EXPECT_EQ(unsavedData(owner), "");

    // The lock goes with its engine.
    Engine later;
    {
        // The inner block ends this engine before the folder is opened again.
        Engine gone;
        ASSERT_TRUE(openDataFolder(gone, dir / "other", &error)) << error;
    }
    ASSERT_TRUE(openDataFolder(later, dir / "other", &error)) << error;
}

}  // namespace
}  // namespace ju
