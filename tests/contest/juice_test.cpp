// The match's small rewards and warnings on the real stage: sparks on a clean landing, a shake
// on a fall, the ticking last three seconds and the flash of a bulb as it lights.

#include "contest_fixture.h"
#include "platform/particles.h"
#include "platform/transform.h"

using namespace ju::character;
using namespace ju::contest;
using namespace ju::results;

namespace ju::test {
namespace {

// The helpers read the live scene objects, so a test can sample an effect before, during and after
// it runs.
class Juice : public ContestStage {
protected:
    // Local position is relative to the camera's parent, so movement of the rig does not count and
    // zero means the camera sits exactly on it.
    Vec3 cameraOffset() { return find("MainCamera").transform().localPosition(); }
    // The w component is the colour's alpha: at 0 the flash image is fully transparent.
    float flash(const char* name) { return find(name).getComponent<Image>()->color().w; }
    float countdownScale() { return find("Timertextpass").transform().localScale().x; }
};

TEST_F(Juice, ACleanLandingSetsOffSparksAtTheCharactersFeet) {
    pressStart();
    auto* sparks = find("LandingBurst").getComponent<ParticleEmitter>();
    // The idle half second rules out an emitter that plays from the start, so the later check can
    // only be met by the landing.
    world.simulate(0.5);
    EXPECT_FALSE(sparks->isPlaying());
    cleanTry();
    world.step();
    EXPECT_TRUE(sparks->isPlaying());
    const Vec3 feet = find("OriginalCharacter").transform().position();
    EXPECT_LT(glm::length(find("LandingBurst").transform().position() - feet), 0.5f);
    world.simulate(1.0);
    EXPECT_FALSE(sparks->isPlaying()) << "a burst, not a fountain";
}

TEST_F(Juice, AConfirmedFallShakesThePlayCameraBriefly) {
    pressStart();
    world.simulate(0.5);
    EXPECT_EQ(cameraOffset(), Vec3(0.0f));
    fallTry();
    float widest = 0.0f;
    // The offset changes from frame to frame and may pass near zero on any one of them, so the
    // test keeps the largest value over twelve frames.
    for (int i = 0; i < 12; ++i) {
        world.step();
        widest = std::max(widest, glm::length(cameraOffset()));
    }
    EXPECT_GT(widest, 0.1f);
    world.simulate(0.6);
    EXPECT_EQ(cameraOffset(), Vec3(0.0f)) << "the camera is back on its rig";
}

TEST_F(Juice, TheLastThreeSecondsTickAndPulse) {
    pressStart();
    // 6 goes to 5 at 1 s, ... to 3 at 3 s: nothing ticks before that
    world.simulate(2.9);
    EXPECT_EQ(sounds.count("countdown_tick"), 0);
    EXPECT_FLOAT_EQ(countdownScale(), 1.0f);
    // This reaches 3.05 s, just after the tick at 3 s, while the label is still enlarged.
    world.simulate(0.15);
    EXPECT_EQ(text("Timertextpass"), "3");
    EXPECT_EQ(sounds.count("countdown_tick"), 1);
    EXPECT_GT(countdownScale(), 1.2f);
    world.simulate(0.5);
    EXPECT_FLOAT_EQ(countdownScale(), 1.0f);
    // At 5.55 s the ticks at 4 s and 5 s have also sounded, which makes three with the one at 3 s.
    world.simulate(2.0);
    EXPECT_EQ(text("Timertextpass"), "1");
    EXPECT_EQ(sounds.count("countdown_tick"), 3);
    // The tick at 6 s takes the display to 0 and must leave the sound count at three.
    world.simulate(1.0);
    EXPECT_EQ(sounds.count("countdown_tick"), 3) << "zero and the burnt try do not tick";
}

TEST_F(Juice, ABulbFlashesAsItLightsAndOnlyThen) {
    pressStart();
    world.simulate(0.5);
    EXPECT_EQ(flash("UserBulbFlash0"), 0.0f);
    cleanTry();
    world.step();
    EXPECT_GT(flash("UserBulbFlash0"), 0.5f);
    // The second try's flash must stay dark, which shows that the try number picks the bulb.
    EXPECT_EQ(flash("UserBulbFlash1"), 0.0f);
    world.simulate(0.5);
    EXPECT_EQ(flash("UserBulbFlash0"), 0.0f) << "the flash is short and the lit bulb shows plain";
}

}  // namespace
}  // namespace ju::test
