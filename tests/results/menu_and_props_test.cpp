// The in-game menu's pages and audio buttons on the contest stage, the groan of the first fall,
// and the spinning prop.

#include <cmath>

#include "contest/contest_fixture.h"
#include "results/result_page_fills.h"
#include "platform/math.h"
#include "platform/transform.h"
#include "results/rotate_object.h"
#include "results/sound_effect_cam.h"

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
    click("GoHomeFunc");  // there is no way home: nothing changes, no scene is asked for
    world.step();
    EXPECT_EQ(world.engine.activeScene()->name(), "TopDownScene");
    EXPECT_TRUE(shown("PassingGameMenuPanel"));
}

TEST_F(Menu, AudioButtonsSwapEachOtherAndTouchNoSound) {
    auto& audio = world.engine.service<AudioSystem>();
    const bool pausedBefore = audio.paused();
    result->GoAudioFunc();
    EXPECT_TRUE(shown("AudioOnButtonPass"));
    EXPECT_FALSE(shown("AudioMuteButtonPass"));
    result->AudioOnButoonFunc();
    result->AudioOnButoonFunc();
    EXPECT_TRUE(shown("AudioMuteButtonPass"));
    EXPECT_FALSE(shown("AudioOnButtonPass"));
    EXPECT_EQ(audio.paused(), pausedBefore);
    for (const char* s : {"sourceCHeeringshort", "sourceAwwSoundEffect", "sourceSlam"})
        EXPECT_FALSE(find(s).getComponent<AudioSource>()->mute()) << s;
    click("AudioMuteButoonFunc");
    EXPECT_TRUE(shown("AudioOnButtonPass"));
    EXPECT_FALSE(shown("AudioMuteButtonPass"));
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

INSTANTIATE_TEST_SUITE_P(Rates, Spin,
                         ::testing::Values(SpinRow{30, 20.0f, {0, 1, 0}, {0, 20, 0}},
                                           SpinRow{60, 20.0f, {0, 1, 0}, {0, 20, 0}},
                                           SpinRow{144, 20.0f, {0, 1, 0}, {0, 20, 0}},
                                           SpinRow{60, 90.0f, {1, 0, 0}, {90, 0, 0}},
                                           SpinRow{60, 0.0f, {0, 1, 0}, {0, 0, 0}},
                                           SpinRow{60, 20.0f, {0, 0, 0}, {0, 0, 0}}));

}  // namespace
}  // namespace ju::test
