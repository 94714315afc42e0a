// What the window draws for the runner's world beyond plain shapes, seen on a small stage of its
// own: the ground bending away under the curve value, the fog over the far ground and the sky,
// the blinking flash, particles, and a scroll view's rows kept inside its window.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "picture.h"
#include "platform/engine.h"
#include "platform/object.h"
#include "platform/particles.h"
#include "platform/render_settings.h"
#include "platform/scene.h"
#include "platform/scroll_view.h"
#include "platform/ui.h"
#include "platform/view.h"
#include "render/play.h"
#include "temp_folder.h"

namespace {

using ju::Vec2;
using ju::Vec3;
using ju::Vec4;

bool hasDisplay() { return std::getenv("DISPLAY") != nullptr; }

struct Look {
    float curve = 0.0f;
    bool fog = false;
    float blink = 0.0f;
    bool particles = false;
};

/// Sets the global values the stage's materials read, every frame, as the runner's scene does.
class LookSetter final : public ju::ComponentOf<LookSetter> {
public:
    static constexpr const char* k_className = "LookSetter";
    explicit LookSetter(Look look = {}) : look(look) {}
    void onFrame() override {
        auto& r = engine().service<ju::RenderSettings>();
        r.setGlobalFloat("_CurveStrength", look.curve);
        r.setGlobalFloat("_BlinkingValue", look.blink);
        r.fog = look.fog;
        r.fogColor = Vec4(0.85f, 0.35f, 0.85f, 1.0f);
    }
    Look look;
};

constexpr Vec4 k_ground{0.35f, 0.35f, 0.35f, 1.0f};
constexpr Vec4 k_red{0.9f, 0.1f, 0.1f, 1.0f};

/// A 6-unit-wide road 300 long from behind the camera, a red ball that blinks on its left, green sparks on its right,
/// and at the top a 300 x 200 scroll window whose one pure-red row hangs half out of it.
void buildStage(ju::Scene& s, const Look& look) {
    ju::Object& camera = s.createObject("Main Camera");
    camera.setTag("MainCamera");
    camera.addComponent<ju::Camera>().fieldOfView = 60.0f;
    camera.transform().setPosition(Vec3(0.0f, 3.0f, -6.0f));
    camera.transform().setEulerAngles(Vec3(12.0f, 0.0f, 0.0f));
    ju::Object& road = s.createObject("Road");
    road.addComponent<ju::ShapeRenderer>(ju::ShapeKind::Plane, Vec3(6.0f, 1.0f, 300.0f), k_ground);
    road.transform().setPosition(Vec3(0.0f, 0.0f, 140.0f));
    ju::Object& ball = s.createObject("Ball");
    ball.addComponent<ju::ShapeRenderer>(ju::ShapeKind::Sphere, Vec3(1.2f), k_red).blinking = true;
    ball.transform().setPosition(Vec3(-1.6f, 0.8f, 2.0f));
    if (look.particles) {
        ju::Object& sparks = s.createObject("Sparks");
        auto& e = sparks.addComponent<ju::ParticleEmitter>();
        e.loop = true;
        e.emissionRate = 60.0f;
        e.startLifetime = 1.0f;
        e.startSpeed = 1.0f;
        e.startSize = 0.35f;
        e.startColor = Vec4(0.1f, 1.0f, 0.1f, 1.0f);
        sparks.transform().setPosition(Vec3(1.6f, 0.5f, 2.0f));
    }
    s.createObject("Look").addComponent<LookSetter>(look);

    ju::Object& canvas = s.createObject("Canvas");
    canvas.addComponent<ju::Canvas>();
    ju::Object& window = s.createObject("Window", &canvas);
    window.addComponent<ju::UiRect>().place(Vec2(0.5f, 1.0f), Vec2(0.0f, -200.0f), Vec2(300.0f, 200.0f));
    window.addComponent<ju::Image>(Vec4(0.1f, 0.1f, 0.6f, 1.0f));
    auto& view = window.addComponent<ju::ScrollView>();
    ju::Object& content = s.createObject("Rows", &window);
    auto& rect = content.addComponent<ju::UiRect>();
    rect.anchorMin = Vec2(0.0f, 1.0f);
    rect.anchorMax = Vec2(1.0f, 1.0f);
    rect.pivot = Vec2(0.5f, 1.0f);
    rect.sizeDelta = Vec2(0.0f, 200.0f);
    view.content = &content;
    // 400 wide and 120 tall, centred 200 below the window's top: 50 units of it stick out on
    // each side and 60 below
    ju::Object& row = s.createObject("Row", &content);
    row.addComponent<ju::UiRect>().place(Vec2(0.5f, 1.0f), Vec2(0.0f, -200.0f), Vec2(400.0f, 120.0f));
    row.addComponent<ju::Image>(Vec4(1.0f, 0.0f, 0.0f, 1.0f));
}

using ju::test::Picture;

/// the stage drawn at 360 x 640 at 0.5 s
Picture take(const Look& look, const std::filesystem::path& file) {
    ju::PlayOptions o;
    o.width = 360;
    o.height = 640;
    o.mute = true;
    o.screenshotFile = file;
    o.screenshotAt = 0.5;
    ju::GameEntry game{
        [look](ju::Engine& e) { e.registerScene("Look", [look](ju::Scene& s) { buildStage(s, look); }); }, "Look"};
    EXPECT_EQ(ju::playGame(o, game), ju::k_playOk);
    return Picture::load(file);
}

bool isRoad(const Picture::Rgb& c) {
    return std::abs(c.r - c.g) < 12 && std::abs(c.g - c.b) < 12 && c.r > 40 && c.r < 140;
}

/// the highest row (from the top) of the road in the picture's middle column
int roadTop(const Picture& p) {
    for (int y = 0; y < p.height; ++y)
        if (isRoad(p.at(p.width / 2, y))) return y;
    return p.height;
}

TEST(WorldLook, TheCurveBendsTheFarRoadDownAndFogCoversIt) {
    if (!hasDisplay()) GTEST_SKIP() << "no display (CI runs this under xvfb-run)";
    ju::test::TempFolder folder;
    const Picture flat = take(Look{}, folder / "flat.png");
    const Picture curved = take(Look{0.004f, false}, folder / "curved.png");
    const Picture foggy = take(Look{0.0f, true}, folder / "foggy.png");
    ASSERT_TRUE(flat.pixels && curved.pixels && foggy.pixels);

    // Flat, the road runs up to near the horizon; bent, it drops away well below that.
    const int flatTop = roadTop(flat);
    const int curvedTop = roadTop(curved);
    ASSERT_LT(flatTop, flat.height);
    EXPECT_GT(curvedTop, flatTop + 30) << "the far road does not bend away";
    // Near the camera the two agree: the bend grows with distance.
    const auto nearFlat = flat.at(flat.width / 2, flat.height - 20);
    const auto nearCurved = curved.at(curved.width / 2, curved.height - 20);
    EXPECT_LT(std::abs(nearFlat.r - nearCurved.r) + std::abs(nearFlat.g - nearCurved.g), 12);

    // Fog: the far road takes the fog's magenta, the near road keeps its grey, and so does the
    // sky at the horizon.
    const auto far = foggy.at(foggy.width / 2, flatTop + 3);
    EXPECT_GT(far.r, far.g + 60) << "the far road is not fogged: " << far.r << "," << far.g << "," << far.b;
    EXPECT_GT(far.b, far.g + 60);
    const auto near = foggy.at(foggy.width / 2, foggy.height - 20);
    EXPECT_TRUE(isRoad(near)) << near.r << "," << near.g << "," << near.b;
    const auto sky = foggy.at(8, flatTop - 8);
    EXPECT_GT(sky.r, sky.g + 60) << "the horizon is not the fog's colour";
}

TEST(WorldLook, BlinkingFlashesParticlesShowAndScrollRowsStayInTheirWindow) {
    if (!hasDisplay()) GTEST_SKIP() << "no display (CI runs this under xvfb-run)";
    ju::test::TempFolder folder;
    const Picture still = take(Look{}, folder / "still.png");
    const Picture lively = take(Look{0.0f, false, 1.0f, true}, folder / "lively.png");
    ASSERT_TRUE(still.pixels && lively.pixels);

    // The ball: red at rest, near white while blinking. It stands left of the middle, low.
    auto ballAt = [](const Picture& p) {
        int best = 0, bx = 0, by = 0;
        for (int y = p.height / 2; y < p.height; ++y)
            for (int x = 0; x < p.width / 2; ++x)
                if (const auto c = p.at(x, y); c.r - c.g > best) best = c.r - c.g, bx = x, by = y;
        return std::pair<int, int>{bx, by};
    };
    const auto [bx, by] = ballAt(still);
    const auto rest = still.at(bx, by);
    const auto flash = lively.at(bx, by);
    EXPECT_GT(rest.r, rest.g + 80) << "the ball is not red at rest";
    EXPECT_GT(flash.g, rest.g + 80) << "the blinking ball does not flash";

    // Green sparks on the right, none without the emitter.
    auto green = [](const Picture& p) {
        int n = 0;
        for (int y = p.height / 3; y < p.height; ++y)
            for (int x = p.width / 2; x < p.width; ++x)
                if (const auto c = p.at(x, y); c.g > c.r + 80 && c.g > c.b + 80) ++n;
        return n;
    };
    EXPECT_EQ(green(still), 0);
    EXPECT_GT(green(lively), 30) << "no particles drawn";

    // The scroll window covers canvas x 210..510, y 980..1180, its row x 160..560, y 920..1040.
    // At 360 x 640 the canvas is drawn at half size: the row's visible part is pixels x 105..255,
    // rows 120..150 from the top; the parts cut off lie left, right and below.
    for (const Picture* p : {&still, &lively}) {
        const auto inside = p->at(180, 135);
        EXPECT_GT(inside.r, 200) << "the row is not shown inside its window";
        EXPECT_LT(inside.g, 40);
        for (const auto& [x, y] : {std::pair{90, 135}, std::pair{270, 135}, std::pair{180, 165}}) {
            const auto c = p->at(x, y);
            EXPECT_FALSE(c.r > 200 && c.g < 40 && c.b < 40) << "the row shows outside its window at " << x << "," << y;
        }
    }
}

}  // namespace
