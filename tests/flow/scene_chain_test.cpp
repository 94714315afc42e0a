// The chain of scenes from the app's first scene to the contest, and the reload between
// matches: what shows when, what the loader and the reloader write.

#include <string>
#include <utility>
#include <vector>

#include "flow_fixture.h"

namespace ju::test {
namespace {

/// Scene loads and store writes, in the order they happen.
class Journal final : public EngineObserver, public PrefsListener {
public:
    explicit Journal(Engine& engine) : m_engine(engine) {
        engine.setObserver(this);
        engine.prefs().setListener(this);
    }
    ~Journal() override {
        m_engine.setObserver(nullptr);
        m_engine.prefs().setListener(nullptr);
    }
    void onSceneLoaded(const Scene& scene) override { entries.push_back("scene " + scene.name()); }
    void onPrefsWrite(std::string_view key, const PrefsValue& value) override {
        if (value.kind() == PrefsKind::Int) entries.push_back(std::string(key) + "=" + std::to_string(value.asInt()));
    }
    /// the entries from the first one equal to `from`, up to (not including) the next scene load
    std::vector<std::string> after(const std::string& from) const {
        std::vector<std::string> out;
        bool on = false;
        for (const auto& e : entries) {
            if (on && e.rfind("scene ", 0) == 0) break;
            if (e == from) on = true;
            if (on) out.push_back(e);
        }
        return out;
    }
    int count(const std::string& entry) const {
        int n = 0;
        for (const auto& e : entries) n += e == entry ? 1 : 0;
        return n;
    }
    /// writes of the key, whatever the value
    int writes(const std::string& key) const {
        int n = 0;
        for (const auto& e : entries) n += e.rfind(key + "=", 0) == 0 ? 1 : 0;
        return n;
    }
    std::vector<std::string> entries;

private:
    Engine& m_engine;
};

using Chain = FlowWorld;

TEST_F(Chain, TheAppOpensOnTheLaunchFadeAndReachesTheMenuAfterTwoSeconds) {
    EXPECT_EQ(std::string(ju::scenes::firstSceneName()), "Launch");
    open(ju::scenes::firstSceneName());
    world.simulate(0.98);
    EXPECT_FALSE(shown("FadOutWindowPass"));
    world.simulate(0.04);
    EXPECT_TRUE(shown("FadOutWindowPass"));
    world.simulate(0.96);
    EXPECT_EQ(scene(), "Launch");
    world.simulate(0.04);  // the background load completes on the frame after the request
    EXPECT_EQ(scene(), "MainMenu");
}

TEST_F(Chain, PlayRollsTheLoadingLabelsThenTheLoaderStartsTheContestAtLevelOne) {
    store().setInt("FirstTimeNameUpdateGate", 1);
    store().setInt("CurrentLevelSave", 5);  // an earlier run got this far
    store().setInt("FailedHittedForSoundsPass", 1);
    store().setInt("GameFirstStartEvryTimeGate", 1);
    open("MainMenu");
    Journal journal(world.engine);
    EXPECT_FALSE(shown("LoadigPanel"));
    click("PlayButtonMainMenuFunc");

    // Which of the three labels shows, sampled in the middle of each step.
    auto labels = [&] {
        return std::string(shown("Loadingtxt1") ? "1" : "") + (shown("Loadingtxt2") ? "2" : "") +
               (shown("Loadingtxt3") ? "3" : "");
    };
    EXPECT_TRUE(shown("LoadigPanel"));
    world.simulate(0.5);
    EXPECT_EQ(labels(), "1");
    world.simulate(1.0);
    EXPECT_EQ(labels(), "2");
    world.simulate(1.0);
    EXPECT_EQ(labels(), "3");
    world.simulate(0.9);
    EXPECT_EQ(labels(), "1");
    EXPECT_EQ(scene(), "MainMenu");
    click("PlayButtonMainMenuFunc");  // a second press runs a second roller beside the first
    EXPECT_EQ(store().getInt("CurrentLevelSave"), 5);

    world.simulate(0.2);  // 3.5 s after the first press, and one frame for the load
    EXPECT_EQ(journal.after("scene StartingLoad"),
              (std::vector<std::string>{"scene StartingLoad", "CurrentLevelSave=1", "FailedHittedForSoundsPass=0",
                                        "GameFirstStartEvryTimeGate=0", "CurrentLevelSave=1"}));
    world.simulate(0.1);
    EXPECT_EQ(scene(), "TopDownScene");
    EXPECT_EQ(store().getInt("CurrentLevelSave"), 1);
    EXPECT_EQ(journal.count("scene StartingLoad"), 1);  // the second roller went with the menu
    EXPECT_EQ(journal.count("scene TopDownScene"), 1);
}

TEST_F(Chain, TheReloaderEntersAFreshContestAndLeavesTheLevelAsTheResultPageSetIt) {
    store().setInt("CurrentLevelSave", 3);
    Journal journal(world.engine);
    open("GameReloader");
    EXPECT_EQ(scene(), "GameReloader");
    world.step();
    EXPECT_EQ(scene(), "TopDownScene");
    EXPECT_EQ(journal.writes("CurrentLevelSave"), 0);
    EXPECT_EQ(store().getInt("CurrentLevelSave"), 3);

    // Every visit is a fresh load: the contest's objects are new ones.
    const uint64_t before = find("StartingButtonPass").id();
    world.engine.loadScene("GameReloader");
    world.step();
    world.step();
    EXPECT_EQ(scene(), "TopDownScene");
    EXPECT_NE(find("StartingButtonPass").id(), before);
}

}  // namespace
}  // namespace ju::test
