// The state stack: registration on enable, push, pop and switch with their errors, and the tick
// reaching the top state only.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/trace.h"
#include "runner/runner_fixture.h"
#include "runner/states/a_state.h"
#include "runner/states/game_manager.h"

namespace ju::runner {
namespace {

/// A state that writes every call it gets into a shared journal.
class ProbeState : public ComponentOf<ProbeState, AState> {
public:
    static constexpr const char* k_className = "ProbeState";
    // The journal is borrowed, not copied: all probes of a test write to the fixture's one vector,
    // which is what makes the order of calls between different states visible.
    ProbeState(std::string name, std::vector<std::string>* journal) : name(std::move(name)), journal(journal) {}
    void Enter(AState* from) override { note("enter from " + nameOf(from)); }
    void Exit(AState* to) override { note("exit to " + nameOf(to)); }
    void Tick() override { note("tick"); }
    std::string GetName() const override { return name; }

    std::string name;
    std::vector<std::string>* journal;

private:
    // The state entered first has no predecessor and gets null, which is written as "none".
    static std::string nameOf(AState* s) { return s ? s->GetName() : "none"; }
    void note(const std::string& what) { journal->push_back(name + ": " + what); }
};

class GameManagerTest : public ::testing::Test {
protected:
    /// a scene with states of these names, then the manager
    void build(std::vector<std::string> names) {
        // The states are created before the manager that points to them. The manager's list is
        // filled after the component is added, yet the tests see the first state entered, so
        // enabling has to wait until this callback is done.
        runner.load([this, names](Scene& scene) {
            std::vector<AState*> states;
            for (const auto& name : names)
                states.push_back(&scene.createObject(name).addComponent<ProbeState>(name, &journal));
            manager = &scene.createObject("GameManager").addComponent<GameManager>();
            manager->states = states;
        });
    }
    // Names in stack order, bottom first, so the top state is the last element.
    std::vector<std::string> stackNames() const {
        std::vector<std::string> names;
        for (AState* s : manager->stateStack()) names.push_back(s->GetName());
        return names;
    }

    test::RunnerWorld runner;
    std::vector<std::string> journal;
    GameManager* manager = nullptr;
};

// Follows one stack through enable, push, tick, dump and pop. The journal is cleared between the
// steps so that each expectation lists just the calls of its own step.
TEST_F(GameManagerTest, EnableEntersTheFirstStateAndTicksOnlyTheTop) {
    build({"Loadout", "Game", "GameOver"});
    EXPECT_EQ(journal, (std::vector<std::string>{"Loadout: enter from none"}));
    EXPECT_EQ(GameManager::instance(runner.engine()), manager);
    EXPECT_EQ(manager->states[1]->manager, manager) << "every state learns its manager";
    EXPECT_TRUE(PlayerData::exists(runner.engine())) << "the player data is made on enable";

    manager->PushState("Game");
    journal.clear();
    // Two frames give two ticks of "Game" and none of "Loadout", which still lies below it on the
    // stack.
    runner.world.step();
    runner.world.step();
    EXPECT_EQ(journal, (std::vector<std::string>{"Game: tick", "Game: tick"}));

    // The dump shows the stack by state names, bottom first.
    std::ostringstream out;
    // The writer is made before the purse is changed, so the 321 and 4 expected below show that
    // the values are read when dump() is called.
    TraceWriter trace(runner.engine(), out);
    PlayerData& data = PlayerData::instance(runner.engine());
    data.coins = 321;
    data.premium = 4;
    const nlohmann::json dumped = trace.dump()["components"]["GameManager"];
    EXPECT_EQ(dumped["m_StateStack"], nlohmann::json({"Loadout", "Game"}));
    EXPECT_EQ(dumped["playerData.coins"], 321) << "the dump shows the saved purse";
    EXPECT_EQ(dumped["playerData.premium"], 4);

    journal.clear();
    manager->PopState();
    // The order matters: the top state leaves first, and the one uncovered is then entered again
    // with the popped state as its `from`.
    EXPECT_EQ(journal, (std::vector<std::string>{"Game: exit to Loadout", "Loadout: enter from Game"}));
    EXPECT_EQ(stackNames(), (std::vector<std::string>{"Loadout"}));
}

// An empty list is a valid setup: there is no top state, a frame passes without a tick, and
// nothing is logged.
TEST_F(GameManagerTest, WithoutStatesNothingIsPushedOrTicked) {
    build({});
    runner.world.step();
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(manager->topState(), nullptr);
    EXPECT_EQ(runner.log.records().size(), 0u);
}

// A switch replaces the top entry instead of adding one, so a stack of one state is still a stack
// of one afterwards.
TEST_F(GameManagerTest, SwitchKeepsTheDepthAndExitsBeforeEntering) {
    build({"Loadout", "Game", "GameOver"});
    journal.clear();
    manager->SwitchState("Game");
    EXPECT_EQ(journal, (std::vector<std::string>{"Loadout: exit to Game", "Game: enter from Loadout"}));
    EXPECT_EQ(stackNames(), (std::vector<std::string>{"Game"}));
    EXPECT_EQ(manager->topState(), manager->FindState("Game"));

    // A switch to the state on top leaves and re-enters it.
    journal.clear();
    manager->SwitchState("Game");
    EXPECT_EQ(journal, (std::vector<std::string>{"Game: exit to Game", "Game: enter from Game"}));
    EXPECT_EQ(stackNames(), (std::vector<std::string>{"Game"}));
}

// The three bad calls are made in a row and checked together: no Enter or Exit reaches a state,
// the stack stays as it was, and each call leaves its own error.
TEST_F(GameManagerTest, UnknownNamesAndASinglePopAreErrorsThatChangeNothing) {
    build({"Loadout", "Game"});
    journal.clear();
    manager->PushState("Shop");
    manager->SwitchState("Settings");
    // The last state cannot be popped, so once a state has been entered the stack does not run
    // empty this way.
    manager->PopState();
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(stackNames(), (std::vector<std::string>{"Loadout"}));
    EXPECT_EQ(runner.log.count(LogLevel::Error, "Can't find the state named Shop"), 1);
    EXPECT_EQ(runner.log.count(LogLevel::Error, "Can't find the state named Settings"), 1);
    EXPECT_EQ(runner.log.count(LogLevel::Error, "Can't pop states, only one in stack."), 1);
}

// Disabling and enabling starts the manager afresh. "Game" is on top beforehand so that a leftover
// stack, or an Exit sent to it, would show.
TEST_F(GameManagerTest, ReEnablingDropsTheStackWithoutExitsAndEntersTheFirstStateAgain) {
    build({"Loadout", "Game"});
    manager->PushState("Game");
    journal.clear();
    manager->object().setActive(false);
    runner.world.step();
    EXPECT_TRUE(journal.empty()) << "a disabled manager ticks nothing";
    manager->object().setActive(true);
    // "from none" rather than "from Game" shows that the earlier stack is forgotten, not unwound.
    EXPECT_EQ(journal, (std::vector<std::string>{"Loadout: enter from none"}));
    EXPECT_EQ(stackNames(), (std::vector<std::string>{"Loadout"}));
}

}  // namespace
}  // namespace ju::runner
