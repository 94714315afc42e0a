// The in-game menu's pages and audio buttons on the contest stage, the groan of the first fall,
// and the spinning prop.

#include <cmath>

#include "contest/contest_fixture.h"
#include "platform/math.h"
#include "platform/transform.h"
#include "results/result_page_fills.h"
#include "results/rotate_object.h"
#include "results/sound_effect_cam.h"

using namespace ju::character;
using namespace ju::contest;
using namespace ju::results;

namespace ju::test {
namespace {

class Menu : public ContestStage {
protected:
    void click(const std::string& operation) { clickBound(world.engine, operation); }
};

TEST_F(Menu, PagesOpenAndCloseOnTheirOwn) {
    const char* const pages[] = {"PassingGameMenuPanel", "HelpPagepass", "AudioSettingsPagePass",
                                 "LeaderboardPagePass"};
    for (const char* p : pages) EXPECT_FALSE(shown(p)) << p;
    click("GameMenuOpenFunc");
    click("GoHelpFunc");
    click("GameMenuCloseFunc");
    // Closing the menu leaves an open page open.
    EXPECT_FALSE(shown("PassingGameMenuPanel"));
    EXPECT_TRUE(shown("HelpPagepass"));
    click("CloseHelpPageFunc");
    EXPECT_FALSE(shown("HelpPagepass"));

    click("GameMenuOpenFunc");
    click("GoAudioFunc");
    click("GoLeadersFunc");  // opening a page closes nothing
    EXPECT_TRUE(shown("PassingGameMenuPanel"));
    EXPECT_TRUE(shown("AudioSettingsPagePass"));
    EXPECT_TRUE(shown("LeaderboardPagePass"));
    click("CloseLeaderboardPageFunc");
    click("CloseSoundsPageFunc");
    EXPECT_FALSE(shown("LeaderboardPagePass"));
    EXPECT_FALSE(shown("AudioSettingsPagePass"));
}

// With the menu and one of its pages open, a finger reaches both close buttons where they are on
// screen: the menu's closes the menu and leaves the page open, the page's closes the page.
TEST_F(Menu, EveryCloseButtonCanBePressedWithAPageOpen) {
    struct Page {
        const char* open;
        const char* object;
        const char* close;
    };
    const Page pages[] = {{"GoHelpFunc", "HelpPagepass", "CloseHelpPageFunc"},
                          {"GoAudioFunc", "AudioSettingsPagePass", "CloseSoundsPageFunc"},
                          {"GoLeadersFunc", "LeaderboardPagePass", "CloseLeaderboardPageFunc"}};
    for (const Page& p : pages) {
        tap("GameMenuOpenFunc");
        ASSERT_TRUE(shown("PassingGameMenuPanel")) << p.object;
        tap(p.open);
        ASSERT_TRUE(shown(p.object)) << p.object;
        tap("GameMenuCloseFunc");
        EXPECT_FALSE(shown("PassingGameMenuPanel")) << p.object;
        EXPECT_TRUE(shown(p.object)) << p.object;
        tap(p.close);
        EXPECT_FALSE(shown(p.object)) << p.object;
        // The other way round: the page closed first, the menu still there to close.
        tap("GameMenuOpenFunc");
        tap(p.open);
        tap(p.close);
        EXPECT_FALSE(shown(p.object)) << p.object;
        EXPECT_TRUE(shown("PassingGameMenuPanel")) << p.object;
        tap("GameMenuCloseFunc");
        EXPECT_FALSE(shown("PassingGameMenuPanel")) << p.object;
    }
}

// An open page takes the place of the menu's page buttons: none of them shows beside it or
// under it, the menu's close button stays clear of it, and the help reads at phone size.
TEST_F(Menu, APageReplacesTheMenusButtonsWhileItIsOpen) {
    const char* const buttons[] = {"HelpButton", "AudioButton", "LeadersButton", "HomeButton"};
    const struct {
        const char* open;
        const char* page;
        const char* close;
    } pages[] = {{"GoHelpFunc", "HelpPagepass", "CloseHelpPageFunc"},
                 {"GoAudioFunc", "AudioSettingsPagePass", "CloseSoundsPageFunc"},
                 {"GoLeadersFunc", "LeaderboardPagePass", "CloseLeaderboardPageFunc"}};
    for (const auto& p : pages) {
        tap("GameMenuOpenFunc");
        tap(p.open);
        for (const char* b : buttons) EXPECT_FALSE(find(b).activeInHierarchy()) << b << " beside " << p.page;
        const UiBox page = uiBox(find(p.page)), close = uiBox(find("GameMenuCloseButton"));
        EXPECT_TRUE(find("GameMenuCloseButton").activeInHierarchy());
        EXPECT_TRUE(close.min.y > page.max.y || close.max.y < page.min.y) << "the menu's close is under " << p.page;
        tap(p.close);
        for (const char* b : buttons) EXPECT_TRUE(find(b).activeInHierarchy()) << b << " after " << p.page;
        tap("GameMenuCloseFunc");
    }
    int lines = 0;
    for (Object* o : world.engine.allObjects())
        if (o->name().rfind("HelpLine", 0) == 0) {
            ++lines;
            EXPECT_GE(o->getComponent<Label>()->fontSize, 28.0f) << o->name();
        }
    EXPECT_GE(lines, 3);
    EXPECT_LE(lines, 8);
}

TEST_F(Menu, HomeLooksAsEnabledAsThePageButtons) {
    // HOME works (it leads to the main menu), so it is drawn like HELP, AUDIO and LEADERS.
    tap("GameMenuOpenFunc");
    const Object& help = find("HelpButton");
    const Object& home = find("HomeButton");
    EXPECT_EQ(home.getComponent<Image>()->color(), help.getComponent<Image>()->color());
    EXPECT_EQ(uiBox(home).size(), uiBox(help).size());
    EXPECT_EQ(uiBox(home).center().x, uiBox(help).center().x);
}

/// What the speaker is told: the gain of the latest voice started or changed.
struct GainSpy : AudioBackend {
    float lastGain = -1.0f;
    int starts = 0;
    void startVoice(const VoiceStart& v) override {
        lastGain = v.gain;
        ++starts;
    }
    void stopVoice(VoiceId) override {}
    void setVoiceGain(VoiceId, float gain) override { lastGain = gain; }
    void setPaused(bool) override {}
};

TEST_F(Menu, TheAudioButtonsDoWhatTheyShow) {
    auto& audio = world.engine.service<AudioSystem>();
    GainSpy speaker;
    audio.setBackend(&speaker);
    AudioSource& cheer = *find("sourceCHeeringshort").getComponent<AudioSource>();
    cheer.play();
    EXPECT_GT(speaker.lastGain, 0.0f);

    click("GameMenuOpenFunc");
    click("GoAudioFunc");
    EXPECT_TRUE(shown("AudioOnButtonPass"));
    EXPECT_FALSE(shown("AudioMuteButtonPass"));
    click("AudioOnButoonFunc");
    EXPECT_TRUE(shown("AudioMuteButtonPass"));
    EXPECT_FALSE(shown("AudioOnButtonPass"));
    EXPECT_EQ(speaker.lastGain, 0.0f);  // the cheer under way goes quiet
    EXPECT_FALSE(audio.paused());       // the game's sounds go on, unheard
    pressStart();
    cheer.play();
    EXPECT_EQ(speaker.lastGain, 0.0f);  // and so does every new one

    click("AudioMuteButoonFunc");
    EXPECT_TRUE(shown("AudioOnButtonPass"));
    EXPECT_FALSE(shown("AudioMuteButtonPass"));
    EXPECT_GT(speaker.lastGain, 0.0f);  // heard again where it is
    const int starts = speaker.starts;
    cheer.play();
    EXPECT_EQ(speaker.starts, starts + 1);
    EXPECT_GT(speaker.lastGain, 0.0f);

    // Nothing is stored: muted, then a fresh load of the contest, and the game sounds again
    // with the buttons as the scene sets them.
    click("AudioOnButoonFunc");
    world.engine.loadScene("TopDownScene");
    world.engine.applyPendingSceneChanges();
    world.step();
    EXPECT_EQ(audio.masterVolume(), 1.0f);
    EXPECT_TRUE(find("AudioOnButtonPass").activeSelf());
    EXPECT_FALSE(find("AudioMuteButtonPass").activeSelf());
    find("sourceCHeeringshort").getComponent<AudioSource>()->play();
    EXPECT_GT(speaker.lastGain, 0.0f);
    audio.setBackend(nullptr);
}

TEST_F(Menu, HomeLeavesForTheMainMenuThroughTheLoadingLabels) {
    ju::scenes::registerFlowScenes(world.engine);
    int reports = 0;
    struct Listener : AnalyticsListener {
        int* count;
        void onAnalytics(std::string_view, const nlohmann::json&) override { ++*count; }
    } listener;
    listener.count = &reports;
    world.engine.analytics().setListener(&listener);
    pressStart();
    reports = 0;
    click("GameMenuOpenFunc");
    click("GoHomeFunc");
    EXPECT_TRUE(shown("LoadigPanel"));
    std::vector<int> labels;  // which loading label shows, second by second
    for (int s = 0; s < 3; ++s) {
        for (int i = 1; i <= 3; ++i)
            if (shown("Loadingtxt" + std::to_string(i))) labels.push_back(i);
        world.simulate(1.0);
    }
    world.step();
    EXPECT_EQ(labels, (std::vector<int>{1, 2, 3}));
    world.step();
    ASSERT_NE(world.engine.activeScene(), nullptr);
    EXPECT_EQ(world.engine.activeScene()->name(), "MainMenu");
    EXPECT_EQ(reports, 0);  // leaving a match is not finishing it
    world.engine.analytics().setListener(nullptr);
}

TEST_F(Menu, TheMatchGoesOnWhileTheMenuIsOpen) {
    pressStart();
    click("GameMenuOpenFunc");
    world.simulate(2.5);
    EXPECT_EQ(contest->TimerCount, 4);
    EXPECT_FALSE(world.engine.time().timeScale() == 0.0f);
}

class FallGroan : public ContestStage {};

TEST_F(FallGroan, TheFirstFallGroansOnceAndLaterFallsDoNot) {
    pressStart();
    fallTry();
    world.step();
    EXPECT_TRUE(find("SoundEffectCam").activeInHierarchy());
    EXPECT_EQ(find("SoundEffectCam").getComponent<SoundEffectCam>()->PassingHitedSoundAwPass, 1);
    EXPECT_EQ(sounds.count("groan"), 1);
    waitForReset();
    fallTry();
    world.step();
    waitForReset();
    EXPECT_EQ(sounds.count("groan"), 1);  // it only looks when it starts
}

TEST_F(FallGroan, ACleanTryShowsNoFallenFigureAndNoGroan) {
    pressStart();
    cleanTry();
    world.simulate(1.0);
    EXPECT_FALSE(find("SoundEffectCam").activeInHierarchy());
    EXPECT_EQ(sounds.count("groan"), 0);
}

// A groan source that starts with its object: only a stored 1 plays it.
TEST(SoundEffectCamAlone, PlaysOnlyForAStoredOne) {
    for (const int stored : {0, 1, 2}) {
        HeadlessWorld world;
        PlayCounter sounds;
        world.engine.setObserver(&sounds);
        world.engine.prefs().setInt("FailedHittedForSoundsPass", stored);
        world.load("Groan", [](Scene& s) {
            Object& o = s.createObject("Cam");
            auto& source = s.createObject("Groan").addComponent<AudioSource>(
                &s.engine().service<AudioSystem>().makeClip("groan", 1.0f));
            source.playOnAwake = false;
            o.addComponent<SoundEffectCam>().sourceAwwSoundEffect = &source;
        });
        world.step();
        // a later fall is not seen by a component that has already started
        world.engine.prefs().setInt("FailedHittedForSoundsPass", 1);
        Object* cam = world.engine.findObject("Cam");
        cam->setActive(false);
        cam->setActive(true);
        world.simulate(0.5);
        EXPECT_EQ(sounds.count("groan"), stored == 1 ? 1 : 0) << stored;
        world.engine.setObserver(nullptr);
    }
}

struct SpinRow {
    int fps;
    float speed;
    Vec3 axis;
    Vec3 expectedDegreesAfterOneSecond;
};

class Spin : public ::testing::TestWithParam<SpinRow> {};

TEST_P(Spin, TurnsAtItsRateWhateverTheFrameRate) {
    const SpinRow row = GetParam();
    HeadlessWorld world(row.fps);
    world.load("Prop", [&](Scene& s) {
        auto& r = s.createObject("Prop").addComponent<RotateObject>();
        r.rotationSpeed = row.speed;
        r.rotationAxis = row.axis;
    });
    world.step();
    Object* prop = world.engine.findObject("Prop");
    const Quat start = prop->transform().localRotation();
    world.simulate(1.0);
    EXPECT_EQ(prop->getComponent<RotateObject>()->tr, &prop->transform());
    const Quat turned = prop->transform().localRotation() * glm::inverse(start);
    const Quat expected = eulerDegrees(row.expectedDegreesAfterOneSecond);
    EXPECT_NEAR(std::fabs(glm::dot(turned, expected)), 1.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Rates, Spin,
    ::testing::Values(SpinRow{30, 20.0f, {0, 1, 0}, {0, 20, 0}}, SpinRow{60, 20.0f, {0, 1, 0}, {0, 20, 0}},
                      SpinRow{144, 20.0f, {0, 1, 0}, {0, 20, 0}}, SpinRow{60, 90.0f, {1, 0, 0}, {90, 0, 0}},
                      SpinRow{60, 0.0f, {0, 1, 0}, {0, 0, 0}}, SpinRow{60, 20.0f, {0, 0, 0}, {0, 0, 0}}));

}  // namespace
}  // namespace ju::test
