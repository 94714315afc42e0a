// `jumpup save`: the save file read and written as the game does, printed as JSON.

#include <sys/wait.h>

#include <bit>
#include <limits>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/fileio.h"
#include "temp_folder.h"

namespace {

struct ToolRun {
    int status = -1;
    std::string out;
};

ToolRun runJumpup(const std::string& arguments) {
    ToolRun run;
    const std::string command = std::string(JUMPUP_EXE) + " " + arguments + " 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, got);
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

nlohmann::json parse(const ToolRun& run) {
    auto json = nlohmann::json::parse(run.out, nullptr, false);
    EXPECT_FALSE(json.is_discarded()) << run.out;
    return json;
}

std::string i32(int32_t v) {
    std::string s;
    for (int shift = 0; shift < 32; shift += 8) s.push_back(static_cast<char>((static_cast<uint32_t>(v) >> shift) & 0xFF));
    return s;
}
std::string f32(float v) { return i32(static_cast<int32_t>(std::bit_cast<uint32_t>(v))); }
std::string str(const std::string& s) { return std::string(1, static_cast<char>(s.size())) + s; }

TEST(SaveTool, NewWritesASaveThatLoadReadsBackTheSame) {
    ju::test::TempFolder folder;
    const std::string file = (folder / "slot.bin").string();
    const ToolRun made = runJumpup("save new " + file + " --seed 5");
    ASSERT_EQ(made.status, 0);
    const auto json = parse(made);
    EXPECT_EQ(json["characters"], nlohmann::json::array({"Alley Tom"}));
    EXPECT_EQ(json["themes"], nlohmann::json::array({"Day"}));
    EXPECT_EQ(json["usedAccessory"], -1);
    EXPECT_EQ(json["missions"].size(), 2u);
    EXPECT_TRUE(json["masterVolume"].is_number());
    EXPECT_TRUE(std::filesystem::exists(file));

    const ToolRun loaded = runJumpup("save load " + file);
    ASSERT_EQ(loaded.status, 0);
    EXPECT_EQ(parse(loaded), json);
    EXPECT_EQ(runJumpup("save new " + (folder / "other.bin").string() + " --seed 5").out, made.out) << "a seed draws the same missions";
}

TEST(SaveTool, LoadPrintsAHandWrittenFileWithShortFloats) {
    ju::test::TempFolder folder;
    const auto file = folder / "save.bin";
    std::string bytes = i32(10) + i32(42) + i32(1) + i32(4) + i32(2);         // version 10, coins, life x2
    bytes += i32(1) + str("Rubbish Racoon") + i32(0) + i32(0) + i32(1) + str("Day") + i32(0);
    bytes += i32(3) + i32(1) + str("Ann") + i32(900);                         // premium, high scores
    bytes += i32(1) + i32(4) + f32(3) + f32(5) + i32(2);                      // a multiplier mission
    bytes += str("Ann") + std::string(1, '\1') + f32(0.1f) + f32(std::numeric_limits<float>::quiet_NaN()) + f32(-80);
    bytes += i32(1) + i32(2);
    ju::test::writeText(file, bytes);

    const ToolRun run = runJumpup("save load " + file.string());
    ASSERT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("\"masterVolume\":0.1,"), std::string::npos) << run.out;
    const auto json = parse(run);
    EXPECT_EQ(json["coins"], 42);
    EXPECT_EQ(json["consumables"], nlohmann::json({{"4", 2}}));
    EXPECT_EQ(json["characters"][0], "Rubbish Raccoon");
    EXPECT_EQ(json["highscores"], nlohmann::json::array({{{"name", "Ann"}, {"score", 900}}}));
    EXPECT_EQ(json["missions"][0], nlohmann::json({{"type", 4}, {"progress", 3}, {"max", 5}, {"reward", 2}}));
    EXPECT_TRUE(json["musicVolume"].is_null());
    EXPECT_EQ(json["licenceAccepted"], true);
    EXPECT_EQ(json["rank"], 2);
    EXPECT_EQ(json["missions"].size(), 2u) << "topped up to two";
}

TEST(SaveTool, ADamagedFileIsMovedAsideAndAFolderThatCannotBeUsedFails) {
    ju::test::TempFolder folder;
    const auto file = folder / "save.bin";
    ju::test::writeText(file, std::string("\x0b\x00\x00\x00\x01", 5));
    const ToolRun run = runJumpup("save load " + file.string());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(parse(run)["coins"], 0);
    EXPECT_EQ(ju::readWholeFile(ju::withSuffix(file, ".damaged")), std::string("\x0b\x00\x00\x00\x01", 5));

    const ToolRun missing = runJumpup("save load " + (folder / "no" / "such" / "save.bin").string());
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.out.empty());
}

}  // namespace
