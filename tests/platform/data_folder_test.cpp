#include "platform/data_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "temp_folder.h"

namespace ju {
namespace {

using test::TempFolder;
using test::writeText;

// Sets or clears a variable for one scope and puts the old value back afterwards.
class EnvOverride {
public:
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
    EnvOverride(const EnvOverride&) = delete;
    EnvOverride& operator=(const EnvOverride&) = delete;

private:
    const char* m_name;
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
    EXPECT_FALSE(ensureFolder(file / "below", &error));
}

}  // namespace
}  // namespace ju
