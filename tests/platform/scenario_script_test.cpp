// Scenario scripts: what a script says, and every kind of error with its line.

#include <gtest/gtest.h>

#include "platform/scenario_script.h"

namespace ju::test {
namespace {

TEST(ScenarioScript, DirectivesAndCommandsAreReadWithTheirArguments) {
    const ScenarioParse p = parseScenario(
        "# a comment\r\n"
        "   # an indented comment\n"
        "\n"
        "seed 42\n"
        "scene MainMenu\n"
        "store int Level -3\n"
        "store float Volume 0.25\n"
        "store string Name  Ann  Lee \n"
        "store string Empty\n"
        "at 0 click PlayButton\n"
        "at\t0.5   type NameField   two leading blanks\r\n"
        "at 0.5 type NameField\n"
        "at 1 axis vertical -1\n"
        "at 1 pointer exit JumpButton\n"
        "at 2 swipe up\n"
        "at 2 focus lost\n"
        "at 3 jump down\n"
        "at 3 dump\n"
        "at 4 end\n");
    // The streamed text is evaluated just when the check fails, so front() is not called on an
    // empty list.
    ASSERT_TRUE(p.ok()) << p.errors.front().line << ": " << p.errors.front().message;
    const ScenarioScript& s = p.script;
    EXPECT_EQ(s.seed, 42u);
    EXPECT_EQ(s.scene, "MainMenu");
    EXPECT_EQ(s.sceneLine, 5);
    ASSERT_EQ(s.stores.size(), 4u);
    EXPECT_EQ(s.stores[0].intValue, -3);
    EXPECT_EQ(s.stores[1].floatValue, 0.25f);
    // One blank ends the key and the rest of the line is the value, kept as written. The second
    // blank before Ann, the two before Lee and the one at the end all survive.
    EXPECT_EQ(s.stores[2].stringValue, " Ann  Lee ");
    EXPECT_EQ(s.stores[3].stringValue, "");
    ASSERT_EQ(s.commands.size(), 10u);
    EXPECT_EQ(s.commands[0].verb, ScenarioVerb::Click);
    EXPECT_EQ(s.commands[0].name, "PlayButton");
    EXPECT_EQ(s.commands[0].line, 10);
    // Of the three blanks after NameField, one separates and two belong to the text, while the \r
    // at the end of the line is dropped.
    EXPECT_EQ(s.commands[1].text, "  two leading blanks");
    EXPECT_EQ(s.commands[1].at, 0.5);
    // Typing without text is valid and means empty text; it is the missing field name that is an
    // error.
    EXPECT_EQ(s.commands[2].text, "");
    EXPECT_EQ(s.commands[3].mode, "vertical");
    EXPECT_EQ(s.commands[3].value, -1.0f);
    EXPECT_EQ(s.commands[4].mode, "exit");
    EXPECT_EQ(s.commands[4].name, "JumpButton");
    // each variant word is read once into its value; the word stays for the trace's echo
    const ScenarioMode variants[] = {ScenarioMode::None, ScenarioMode::None, ScenarioMode::None, ScenarioMode::Vertical,
                                     ScenarioMode::Exit, ScenarioMode::Up,   ScenarioMode::Lost, ScenarioMode::Down,
                                     ScenarioMode::None, ScenarioMode::None};
    // The two lists are matched by position, so adding or moving a command in the script above
    // means changing variants too.
    for (size_t i = 0; i < s.commands.size(); ++i) EXPECT_EQ(s.commands[i].variant, variants[i]) << "command " << i;
    EXPECT_EQ(s.commands[9].verb, ScenarioVerb::End);
    // a swipe's word is read into its way, which writes back as the same word
    for (const char* word : {"left", "right", "up", "down"}) {
        const ScenarioParse swipe = parseScenario(std::string("at 0 swipe ") + word + "\n");
        ASSERT_TRUE(swipe.ok()) << word;
        EXPECT_STREQ(swipeDirectionWord(swipe.script.commands[0].swipe), word);
    }
}

// The limit is inclusive: 86400 parses, while 86400.5 is refused among the error cases below. With
// an end command, the end time of the script is the time of that command.
TEST(ScenarioScript, ADayIsTheLatestTimeAndTwentyErrorsAreListed) {
    const ScenarioParse day = parseScenario("at 86400 end\n");
    ASSERT_TRUE(day.ok()) << day.errors[0].message;
    EXPECT_EQ(scenarioEndTime(day.script), 86400.0);

    std::string bad;
    for (int i = 0; i < 1000; ++i) bad += "wiggle\n";
    const ScenarioParse p = parseScenario(bad);
    ASSERT_EQ(p.errors.size(), ScenarioParse::k_MaxListedErrors);
    EXPECT_EQ(p.errors.back().line, 20);
    EXPECT_EQ(p.unlistedErrors, 980u);
}

// Exactly one error is expected for each line, so a bad argument must not set off a second
// complaint about the same line.
TEST(ScenarioScript, EveryErrorNamesItsLine) {
    struct Case {
        const char* line;
        const char* containing;
    };
    // The wording depends on how far a line gets. A number like 1e400 does not fit a double and is
    // a bad number, while 1e17 is read and then refused as too late. A known verb without "at" is
    // told that it needs a time, but an unknown word is reported as unknown with or without one.
    const Case cases[] = {
        {"wiggle", "unknown command 'wiggle'"},
        {"at 1 wiggle", "unknown command 'wiggle'"},
        {"click PlayButton", "needs a time"},
        {"at x click A", "bad number 'x'"},
        {"at -1 click A", "bad number '-1'"},
        {"at inf click A", "bad number 'inf'"},
        {"at 1e400 dump", "bad number"},
        {"at 1e17 dump", "later than a script may play (a day, 86400 s)"},
        {"at 1e14 end", "later than a script may play"},
        {"at 86400.5 dump", "later than a script may play"},
        {"seed -4", "bad number '-4'"},
        {"seed", "missing argument"},
        {"store int Level 2.5", "bad number '2.5'"},
        {"store int Level 3000000000", "bad number"},
        {"store float Volume much", "bad number 'much'"},
        {"store bool Flag 1", "not 'bool'"},
        {"store int Level", "missing argument"},
        {"store", "missing argument"},
        {"scene", "missing argument"},
        {"at", "missing argument"},
        {"at 1", "missing argument"},
        {"at 1 click", "missing argument"},
        {"at 1 click A B", "too many arguments"},
        {"at 1 jump", "missing argument"},
        {"at 1 jump sideways", "'sideways' is not one of"},
        {"at 1 axis horizontal", "missing argument"},
        {"at 1 axis horizontal 2", "bad number '2'"},
        {"at 1 axis diagonal 0", "not one of"},
        {"at 1 type", "missing argument"},
        {"at 1 pointer down", "missing argument"},
        {"at 1 pointer press A", "not one of"},
        {"at 1 swipe", "missing argument"},
        {"at 1 focus away", "not one of"},
        {"at 1 dump now", "too many arguments"},
    };
    for (const Case& c : cases) {
        const ScenarioParse p = parseScenario(std::string("# first line\n") + c.line + "\n");
        // Fatal, because the lines below read errors[0].
        ASSERT_EQ(p.errors.size(), 1u) << c.line;
        EXPECT_EQ(p.errors[0].line, 2) << c.line;
        EXPECT_NE(p.errors[0].message.find(c.containing), std::string::npos) << c.line << " -> " << p.errors[0].message;
    }
}

TEST(ScenarioScript, OrderRulesAreErrorsToo) {
    const ScenarioParse p = parseScenario(
        "seed 1\n"
        "at 2 dump\n"
        "at 1 dump\n"  // time goes back
        "seed 2\n"     // directive after the first at
        "at 3 end\n"
        "at 3 dump\n");  // after end
    ASSERT_EQ(p.errors.size(), 3u);
    EXPECT_EQ(p.errors[0].line, 3);
    EXPECT_NE(p.errors[0].message.find("time goes back: 1 after 2 (line 2)"), std::string::npos);
    EXPECT_EQ(p.errors[1].line, 4);
    EXPECT_NE(p.errors[1].message.find("after the first 'at'"), std::string::npos);
    EXPECT_EQ(p.errors[2].line, 6);
    EXPECT_NE(p.errors[2].message.find("follow 'end'"), std::string::npos);

    const ScenarioParse twice = parseScenario("seed 1\nseed 2\nscene A\nscene B\n");
    ASSERT_EQ(twice.errors.size(), 2u);
    EXPECT_EQ(twice.errors[0].line, 2);
    EXPECT_EQ(twice.errors[1].line, 4);
}

}  // namespace
}  // namespace ju::test
