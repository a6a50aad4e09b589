/*
 * Drawn pictures are checked by reading single pixels: a test builds objects, draws a frame,
 * captures it and compares colours at points worked out by hand on a 1080 x 1920 screen. The
 * RenderTest fixture draws headless, with SVG sprites written to a temporary folder, so the
 * expected colours are known beforehand. The sprite and text caches are also asked directly,
 * without drawing a frame. The WindowFit tests are plain arithmetic, while the WindowTest fixture
 * opens a window on SDL's offscreen driver and pushes SDL events at it. Both fixtures skip their
 * tests where no such video can be opened.
 */
#include "platform/render/Renderer.h"

#include "platform/engine/Application.h"
#include "platform/engine/Describe.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawPose.h"
#include "platform/render/LiquidDrop.h"
#include "platform/render/OverlayPainter.h"
#include "platform/render/Overlays.h"
#include "platform/render/Sprites.h"
#include "platform/render/TextCache.h"
#include "platform/render/Window.h"
#include "platform/render/WindowFit.h"
#include "platform/sdk/Toast.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/Text.h"

#include <SDL_image.h>
#include <dlfcn.h>
#include <link.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace sluice;
namespace fs = std::filesystem;

// Records the pause notices the window passes on.
class PauseProbe final : public Component {
    SLUICE_COMPONENT(PauseProbe)
public:
    // One entry per notice, in order of arrival, so a repeated notice shows up as an extra entry.
    std::vector<bool> seen;
    void onAppPause(bool paused) override { seen.push_back(paused); }
};

SLUICE_DESCRIBE(PauseProbe) {}

namespace {

// Grey at 40 of 255 is about 0.157 a channel. Even pure black is further from it than the default
// tolerance of near(), so a cleared pixel cannot pass for a black one.
const Color kBackground = Color::rgb(40, 40, 40);

// Compares channel by channel and ignores alpha. The default tolerance of 0.06 is about 15 levels
// of 255, which leaves room for rounding and blending but not for a different colour.
bool near(Color a, Color b, float tol = 0.06f) {
    return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol && std::fabs(a.b - b.b) <= tol;
}

// Gives the channels as 0 to 255 for failure messages. Adding 0.5 before the cut to int rounds to
// the nearest level instead of down.
std::string describe(Color c) {
    return "(" + std::to_string(int(c.r * 255 + 0.5f)) + ", " + std::to_string(int(c.g * 255 + 0.5f)) + ", " +
           std::to_string(int(c.b * 255 + 0.5f)) + ")";
}

// The folders on the way are made first because an output stream does not create them. The stream
// is a temporary, so it is flushed and closed by the end of its statement and the file can be read
// at once.
void writeFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

// A resource folder of plain shapes whose colours the tests know.
class SpriteFolder {
public:
    // The process id in the folder's name keeps test processes that run at the same time out of
    // each other's files.
    SpriteFolder() : dir_(fs::temp_directory_path() / ("sluice_render_" + std::to_string(::getpid()))), old_(Resources::root()) {
        writeFile(dir_ / "sprites/white_box.svg",
                  R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"><rect width="100" height="100" fill="#ffffff"/></svg>)");
        // The size attributes say 200 x 50 and the view box 400 x 100, so a reader that took the
        // wrong one would report twice the size.
        writeFile(dir_ / "sprites/wide.svg",
                  R"(<svg xmlns="http://www.w3.org/2000/svg" width="200px" height="50px" viewBox="0 0 400 100"><rect width="400" height="100" fill="#00ff00"/></svg>)");
        // There are no size attributes here, so the size has to come from the view box.
        writeFile(dir_ / "sprites/boxed_only.svg",
                  R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 30 60"><rect width="30" height="60" fill="#0000ff"/></svg>)");
        // Left half red, right half blue: shows which way a sprite is turned.
        writeFile(dir_ / "sprites/halves.svg",
                  R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"><rect width="50" height="100" fill="#ff0000"/><rect x="50" width="50" height="100" fill="#0000ff"/></svg>)");
        // Clear corners, see-through and solid parts and colours across it: what stretching mixes.
        writeFile(dir_ / "sprites/glass.svg",
                  R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="90"><defs><linearGradient id="g" x2="1" y2="1">)svg"
                  R"svg(<stop offset="0" stop-color="#ff3010" stop-opacity="0.2"/><stop offset="1" stop-color="#1080ff"/></linearGradient></defs>)svg"
                  R"svg(<rect x="4" y="4" width="112" height="82" rx="24" fill="url(#g)"/><circle cx="60" cy="45" r="18" fill="#fff060"/></svg>)svg");
        // Physics reads its layers from the project settings.
        std::error_code ec;
        fs::copy_file(old_ / "project.json", dir_ / "project.json", fs::copy_options::overwrite_existing, ec);
        Resources::setRoot(dir_);
    }
    ~SpriteFolder() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    const fs::path& dir() const { return dir_; }

private:
    fs::path dir_;
    // The resource root as it stood before the constructor's body switched it.
    fs::path old_;
};

// Each test gets its own application, headless renderer and scene with a tagged camera. The
// helpers below add objects to that scene and return raw pointers; the scene or the parent object
// owns them.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        events = &app.addModule(std::make_unique<EventSystem>());
        // Declared outside the try block so that the block guards just the construction, and the
        // finished renderer can be moved into the application afterwards.
        std::unique_ptr<Renderer> r;
        try {
            Renderer::Options o;
            o.headless = true;
            r = std::make_unique<Renderer>(o);
        } catch (const std::runtime_error& e) {
            // The skip returns from SetUp at once, leaving renderer and scene null. That is
            // harmless because GoogleTest does not run the body of a test skipped here.
            GTEST_SKIP() << "no offscreen video: " << e.what();
        }
        renderer = &app.addModule(std::move(r));
        scene = &app.scenes().createScene("RenderTest");
        SceneObject* cam = root("Main Camera");
        cam->setTag("MainCamera");
        cam->addComponent<Camera>()->backgroundColor = kBackground;
    }

    // The object is woken before it is handed back, so components that a test adds later join an
    // object that is already awake. The position is in world units: {-2, 0} lands 200 px left of
    // the screen's centre.
    SceneObject* root(const char* name, Vec2 at = {}) {
        auto o = std::make_unique<SceneObject>(name);
        o->setLocalPosition(at);
        SceneObject* raw = scene->addRoot(std::move(o));
        raw->wakeTree();
        return raw;
    }
    static SceneObject* child(SceneObject* parent, const char* name) {
        SceneObject* o = parent->adoptChild(std::make_unique<SceneObject>(name));
        o->wakeTree();
        return o;
    }
    // Made at the first request and shared from then on, so tests of the world alone run without a
    // canvas.
    SceneObject* canvas() {
        if (!canvas_) {
            canvas_ = root("Canvas");
            canvas_->addComponent<Canvas>();
        }
        return canvas_;
    }
    // A UI element centred `pos` px from the screen centre (y up).
    static SceneObject* element(SceneObject* parent, const char* name, Vec2 pos, Vec2 size) {
        // Screen y grows downwards, so a `pos` of {-250, 100} is centred on the pixel (540 - 250,
        // 960 - 100) = (290, 860).
        SceneObject* o = child(parent, name);
        auto* rt = o->addComponent<RectTransform>();
        rt->setAnchoredPosition(pos);
        rt->setSizeDelta(size);
        return o;
    }
    // Size is in world units, so the default covers 100 x 100 px. A sprite at {x, y} is centred on
    // the pixel (540 + 100x, 960 - 100y).
    SpriteRenderer* sprite(const char* name, Vec2 at, const char* spriteName, Color tint, Vec2 size = {1, 1}) {
        SceneObject* o = root(name, at);
        auto* sr = o->addComponent<SpriteRenderer>();
        sr->setSprite({spriteName});
        sr->setColor(tint);
        sr->setSize(size);
        return sr;
    }
    void drop(Vec2 at, float radius, LiquidStyle style = LiquidStyle::Water) {
        auto* d = root("Drop", at)->addComponent<LiquidDrop>();
        d->style = style;
        d->radius = radius;
    }

    // Draws without running an application frame, so no game time passes between two calls. The
    // surface is the caller's own: a test can keep an early one and compare it with a later one.
    Window::Surface draw() {
        renderer->drawFrame();
        return renderer->window().capture();
    }
    // Cuts the coordinates to whole pixels and dereferences the surface, so a capture that may
    // have failed has to be checked first.
    static Color at(const Window::Surface& s, float x, float y) {
        return Window::pixel(*s, static_cast<int>(x), static_cast<int>(y));
    }

    // Members are built in this order and destroyed in reverse. The resource root is therefore
    // switched before the application exists, and the files go after the application and its
    // renderer are gone.
    SpriteFolder folder;
    Application app;
    EventSystem* events = nullptr;
    Renderer* renderer = nullptr;
    Scene* scene = nullptr;
    SceneObject* canvas_ = nullptr;
};

// --- The world -----------------------------------------------------------------------------------

TEST_F(RenderTest, ClearsToTheCameraBackgroundAndTintsSprites) {
    // At 100 px a unit the boxes are centred on x = 540 - 200 = 340 and 540 + 200 = 740.
    sprite("Red", {-2, 0}, "white_box", {1, 0, 0, 1});
    sprite("HalfGreen", {2, 0}, "white_box", {0, 1, 0, 0.5f});
    auto s = draw();
    // An assertion that stops the test, since every later line would dereference a null surface.
    ASSERT_TRUE(s);
    EXPECT_EQ(s->w, 1080);
    EXPECT_EQ(s->h, 1920);
    EXPECT_TRUE(near(at(s, 10, 10), kBackground)) << describe(at(s, 10, 10));
    // 100 px a unit about the centre of the screen.
    EXPECT_TRUE(near(at(s, 340, 960), {1, 0, 0, 1})) << describe(at(s, 340, 960));
    // Half-transparent green over the grey: red and blue fall to half of 40, which is 20, and
    // green becomes 127.5 + 20, about 147.
    EXPECT_TRUE(near(at(s, 740, 960), {kBackground.r * 0.5f, 0.5f + kBackground.g * 0.5f, kBackground.b * 0.5f, 1}))
        << describe(at(s, 740, 960));
    // The box is one unit wide: 45 px out is inside, 55 px out is not.
    EXPECT_TRUE(near(at(s, 340 + 45, 960), {1, 0, 0, 1}));
    EXPECT_TRUE(near(at(s, 340 + 55, 960), kBackground));
}

TEST_F(RenderTest, HigherSortingOrderDrawsOnTopWhateverTheTreeOrder) {
    // Added first but given the higher order, so drawing in plain tree order would leave the red
    // box on top and fail the first check.
    sprite("Top", {0, 0}, "white_box", {0, 0, 1, 1})->setSortingOrder(5);
    sprite("Bottom", {0, 0}, "white_box", {1, 0, 0, 1})->setSortingOrder(1);
    // Centred on x = 580, this box covers 530 to 630, while the other two cover 490 to 590. Pixel
    // 520 therefore tests the two different orders and pixel 570 the two equal ones.
    sprite("SameOrderLater", {0.4f, 0}, "white_box", {0, 1, 0, 1})->setSortingOrder(5);
    auto s = draw();
    EXPECT_TRUE(near(at(s, 520, 960), {0, 0, 1, 1})) << describe(at(s, 520, 960));
    // Equal orders: later in the tree on top.
    EXPECT_TRUE(near(at(s, 570, 960), {0, 1, 0, 1})) << describe(at(s, 570, 960));
}

TEST_F(RenderTest, TurnsAndMirrorsSpritesWithTheirObjects) {
    struct Case {
        const char* what;
        float rotation;
        Vec2 scale;
        bool flipX;
        Color left, right;  // 30 px left and right of the centre
    };
    // The sprite spans x = 490 to 590, so 510 and 570 each sit well inside one half. The last row
    // needs both mirrorings to be applied: dropping either one would swap the colours.
    const Case cases[] = {
        {"as drawn", 0, {1, 1}, false, {1, 0, 0, 1}, {0, 0, 1, 1}},
        {"half a turn", 180, {1, 1}, false, {0, 0, 1, 1}, {1, 0, 0, 1}},
        {"negative scale x", 0, {-1, 1}, false, {0, 0, 1, 1}, {1, 0, 0, 1}},
        {"flipX", 0, {1, 1}, true, {0, 0, 1, 1}, {1, 0, 0, 1}},
        {"flipX and mirrored cancel", 0, {-1, 1}, true, {1, 0, 0, 1}, {0, 0, 1, 1}},
    };
    SpriteRenderer* sr = sprite("Halves", {0, 0}, "halves", Color::white());
    for (const Case& c : cases) {
        // Every case sets all three properties because the sprite is shared and would otherwise
        // keep the previous case's turn or flip.
        sr->object().setLocalRotation(c.rotation);
        sr->object().setLocalScale(c.scale);
        sr->setFlipX(c.flipX);
        auto s = draw();
        EXPECT_TRUE(near(at(s, 510, 960), c.left)) << c.what << ": " << describe(at(s, 510, 960));
        EXPECT_TRUE(near(at(s, 570, 960), c.right)) << c.what << ": " << describe(at(s, 570, 960));
    }
    // A quarter turn counter-clockwise puts the left half at the bottom.
    sr->object().setLocalScale({1, 1});
    sr->setFlipX(false);
    sr->object().setLocalRotation(90);
    auto s = draw();
    // Pixel row 990 is 30 px below the centre, since screen rows count downwards.
    EXPECT_TRUE(near(at(s, 540, 990), {1, 0, 0, 1})) << describe(at(s, 540, 990));
    EXPECT_TRUE(near(at(s, 540, 930), {0, 0, 1, 1})) << describe(at(s, 540, 930));
}

TEST_F(RenderTest, TiledSpritesCoverTheirWholeSize) {
    // 3.5 x 0.5 units is 350 x 50 px, covering x = 365 to 715 and y = 935 to 985. The width is not
    // a whole number of 100 px tiles, so a cut tile has to be drawn as well.
    SpriteRenderer* sr = sprite("Floor", {0, 0}, "white_box", {1, 1, 0, 1}, {3.5f, 0.5f});
    sr->setDrawMode(SpriteRenderer::DrawMode::Tiled);
    auto s = draw();
    // The points 49 and 51 px right of the centre lie on either side of x = 590, where a tile
    // centred on the sprite would end; a gap between tiles would show there. The outermost points
    // are 5 px inside the ends.
    for (float x : {540 - 170.f, 540 - 100.f, 540.f, 540 + 49.f, 540 + 51.f, 540 + 170.f})
        EXPECT_TRUE(near(at(s, x, 960), {1, 1, 0, 1})) << x << ": " << describe(at(s, x, 960));
    // Both points are 5 px outside the sprite, one past its right end and one above its top, so a
    // tile drawn at its full size would be caught.
    EXPECT_TRUE(near(at(s, 540 + 180, 960), kBackground));
    EXPECT_TRUE(near(at(s, 540, 960 - 30), kBackground));
}

TEST_F(RenderTest, MissingSpritesShowMagentaAndAreLoggedOnce) {
    sprite("Lost", {0, 0}, "no_such_sprite", Color::white());
    auto s = draw();
    // The second frame asks for the same missing sprite again, which is what gives the log a
    // chance to repeat itself.
    draw();
    EXPECT_TRUE(near(at(s, 540, 960), {1, 0, 1, 1})) << describe(at(s, 540, 960));
    int lines = 0;
    // The comparison is 0 or 1, so the sum counts the lines that match exactly.
    for (auto& l : Log::lines()) lines += l == "Sprite missing: no_such_sprite";
    EXPECT_EQ(lines, 1);
}

TEST_F(RenderTest, CameraMapsBetweenWorldAndScreen) {
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->object().name(), "Main Camera");
    cam->object().setLocalPosition({2, 1});
    // The size is half the visible height: 1920 px over 2 x 4.8 units gives 200 px a unit. With
    // the camera at {2, 1}, the point {3, 2} lands at 540 + 200 = 740 across and 960 - 200 = 760
    // down.
    cam->orthographicSize = 4.8f;  // 200 px a unit
    EXPECT_NEAR(cam->worldToScreen({2, 1}).x, 540, 1e-3);
    EXPECT_NEAR(cam->worldToScreen({3, 2}).x, 740, 1e-3);
    EXPECT_NEAR(cam->worldToScreen({3, 2}).y, 760, 1e-3);
    // There and back again must return the same point, which also covers a point above the visible
    // area: 6.5 units over the camera, where the view ends at 4.8.
    Vec2 back = cam->screenToWorld(cam->worldToScreen({-1.25f, 7.5f}));
    EXPECT_NEAR(back.x, -1.25f, 1e-4);
    EXPECT_NEAR(back.y, 7.5f, 1e-4);

    // An untagged camera found first still loses to the tagged one.
    SceneObject* other = root("Other Camera");
    other->addComponent<Camera>();
    EXPECT_EQ(Camera::main(), cam);
    // A disabled camera is passed over even when it carries the tag, so the untagged one takes its
    // place.
    cam->setEnabled(false);
    EXPECT_EQ(Camera::main(), other->getComponent<Camera>());
}

TEST_F(RenderTest, MovingBodiesAreDrawnBetweenPhysicsSteps) {
    // Gravity is zero and the body kinematic, so its set velocity alone moves it and the expected
    // motion is easy to work out.
    app.addModule(std::make_unique<PhysicsWorld>()).setGravity({0, 0});
    SceneObject* o = root("Mover");
    auto* body = o->addComponent<Rigidbody>();
    body->setBodyType(Rigidbody::BodyType::Kinematic);
    SceneObject* arm = child(o, "Arm");
    arm->setLocalPosition({1, 0});
    app.frame(0.02f);
    // Set after a first frame at rest. In one step of 0.02 s the body then moves 5 x 0.02 = 0.1
    // units and turns 90 x 0.02 = 1.8 degrees.
    body->setVelocity({5, 0});
    body->setAngularVelocity(90);
    // 1.5 steps: the last step is half a step behind the clock.
    app.frame(0.02f);
    app.frame(0.01f);
    // These two assertions guard the test itself. If the clock stood right on a step, the drawn
    // and the simulated position would coincide and the checks below would pass without any
    // interpolation.
    ASSERT_GT(Time::fixedAlpha(), 0.3f);
    Vec2 drawn = body->interpolatedPosition();
    ASSERT_GT(std::fabs(drawn.x - o->position().x), 1e-3f) << "the body should be between steps";
    DrawPose pose(*o);
    EXPECT_NEAR(pose.position().x, drawn.x, 1e-4);
    EXPECT_NEAR(pose.rotation(), body->interpolatedRotation(), 1e-3);
    // A child rides along at its offset, turned with the body.
    Vec2 expected = drawn + Vec2{1, 0}.rotated(body->interpolatedRotation());
    // The arm has no body of its own, so its drawn place has to come from its parent's
    // interpolated pose and not from the last physics step.
    Vec2 armAt = DrawPose(*arm).position();
    EXPECT_NEAR(armAt.x, expected.x, 1e-4);
    EXPECT_NEAR(armAt.y, expected.y, 1e-4);
}

TEST_F(RenderTest, DebugViewOutlinesColliders) {
    SceneObject* o = root("Crate", {0, 0});
    // 2 x 1 units is 200 x 100 px about the centre, so the outline runs through x = 440 and 640
    // and through y = 910 and 1010.
    o->addComponent<BoxCollider>()->setSize({2, 1});
    auto s = draw();
    EXPECT_TRUE(near(at(s, 540 + 100, 960), kBackground)) << "no outlines unless asked";
    renderer->setDebugPhysics(true);
    s = draw();
    // The box's right edge, 100 px right of the centre; its inside stays clear.
    EXPECT_FALSE(near(at(s, 540 + 100, 960), kBackground)) << describe(at(s, 540 + 100, 960));
    // The top edge, 50 px above the centre. With the clear centre below it, this tells an outline
    // from a filled box.
    EXPECT_FALSE(near(at(s, 540, 960 - 50), kBackground));
    EXPECT_TRUE(near(at(s, 540, 960), kBackground));
}

// --- Liquids -------------------------------------------------------------------------------------

bool looksLikeWater(Color c) { return c.b > 0.55f && c.b > c.r + 0.1f; }

TEST_F(RenderTest, NearbyDropsMergeIntoOneBodyAndFarOnesDoNot) {
    const float r = 0.15f;
    // The radius is 15 px and the centres are 39 px apart, so the two circles leave a gap of 9 px.
    // Water at the midpoint can come only from the merging, not from either drop alone.
    drop({-1.3f * r, 2}, r);
    drop({1.3f * r, 2}, r);   // 2.6 radii apart: one blob
    drop({-3 * r, -2}, r);
    drop({3 * r, -2}, r);     // 6 radii apart: two drops
    auto s = draw();
    // The midpoints of the two pairs, at world heights of 2 and -2 units.
    Vec2 joined = {540, 960 - 200}, apart = {540, 960 + 200};
    EXPECT_TRUE(looksLikeWater(at(s, joined.x, joined.y))) << describe(at(s, joined.x, joined.y));
    EXPECT_TRUE(near(at(s, apart.x, apart.y), kBackground)) << describe(at(s, apart.x, apart.y));
    // The far drops sit 45 px either side of their midpoint. Checking their centres shows that the
    // empty middle is not simply a pair that failed to draw.
    EXPECT_TRUE(looksLikeWater(at(s, apart.x - 45, apart.y))) << describe(at(s, apart.x - 45, apart.y));
    EXPECT_TRUE(looksLikeWater(at(s, apart.x + 45, apart.y)));
}

TEST_F(RenderTest, EachLiquidStyleHasItsOwnLook) {
    // A pool of each side by side; their middles must differ clearly from each other and the background.
    const float r = 0.12f;
    const LiquidStyle styles[] = {LiquidStyle::Water, LiquidStyle::Lava, LiquidStyle::Rock};
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 8; ++j) drop({-3.5f + 3.5f * k + (i - 3.5f) * 2 * r, (j - 3.5f) * 2 * r}, r, styles[k]);
    auto s = draw();
    Color seen[3];
    for (int k = 0; k < 3; ++k) {
        // The exact middle of an 8 x 8 grid is the gap between four drops, whose centres are 12 px
        // away on both axes. Moving 5 px along both puts the sample about 10 px from one of those
        // centres, inside its 12 px radius.
        seen[k] = at(s, 540 - 350 + 350 * k + 5, 960 + 5);
        EXPECT_FALSE(near(seen[k], kBackground, 0.1f)) << k;
    }
    // Each pair is compared with more than twice the usual tolerance, so styles that differ by a
    // slight tint do not count as different.
    EXPECT_FALSE(near(seen[0], seen[1], 0.15f));
    EXPECT_FALSE(near(seen[1], seen[2], 0.15f));
    EXPECT_FALSE(near(seen[0], seen[2], 0.15f));
    EXPECT_TRUE(looksLikeWater(seen[0])) << describe(seen[0]);
    EXPECT_GT(seen[1].r, seen[1].b + 0.3f) << describe(seen[1]);
}

// --- The UI --------------------------------------------------------------------------------------

TEST_F(RenderTest, GroupAlphaFadesImages) {
    SceneObject* panel = element(canvas(), "Panel", {0, 0}, {400, 400});
    // The group sits on the parent and the image on the child, so the fade has to be carried down
    // the tree.
    panel->addComponent<CanvasGroup>()->setAlpha(0.5f);
    SceneObject* inner = element(panel, "Inner", {0, 0}, {200, 200});
    inner->addComponent<Image>()->setColor(Color::white());
    auto s = draw();
    Color c = at(s, 540, 960);
    Color half{(1 + kBackground.r) * 0.5f, (1 + kBackground.g) * 0.5f, (1 + kBackground.b) * 0.5f, 1};
    EXPECT_TRUE(near(c, half, 0.03f)) << describe(c);
    // Inside the panel, which reaches 200 px out, but outside the inner image, which reaches 100.
    // The panel has no image of its own and must leave the background as it was.
    EXPECT_TRUE(near(at(s, 540 + 150, 960), kBackground));
}

TEST_F(RenderTest, AnOpaqueFullScreenImageHidesTheWorldAndASeeThroughBlackOneDarkensIt) {
    sprite("Green", {0, 0}, "wide", Color::white(), {4, 1});
    SceneObject* cover = child(canvas(), "Cover");
    auto* rt = cover->addComponent<RectTransform>();
    // Anchors at opposite corners with a size delta of zero stretch the rect over the whole
    // canvas.
    rt->setAnchorMin({0, 0});
    rt->setAnchorMax({1, 1});
    rt->setSizeDelta({0, 0});
    auto* image = cover->addComponent<Image>();
    image->setColor({0, 0, 0, 1});
    auto s = draw();
    EXPECT_TRUE(near(at(s, 540, 960), {0, 0, 0, 1})) << describe(at(s, 540, 960));
    // The cover has no sprite, so any texture in the cache would have to come from the green
    // sprite under it.
    EXPECT_EQ(renderer->sprites().textureCount(), 0u);  // the world under it was not drawn

    image->setColor({0, 0, 0, 0.25f});
    s = draw();
    // A quarter of black leaves three quarters of what is under it: green drops from 1 to 0.75 and
    // the grey from 40 to 30. The tight tolerance tells this from a darkening in the wrong place
    // or strength.
    EXPECT_TRUE(near(at(s, 540, 960), {0, 0.75f, 0, 1}, 0.02f)) << describe(at(s, 540, 960));
    EXPECT_TRUE(near(at(s, 10, 10), {kBackground.r * 0.75f, kBackground.g * 0.75f, kBackground.b * 0.75f, 1}, 0.02f));
    // The world is drawn again as soon as the cover lets it through, which brings in the one
    // sprite texture.
    EXPECT_EQ(renderer->sprites().textureCount(), 1u);
}

TEST_F(RenderTest, FilledImagesShowOnlyTheirShare) {
    struct Case {
        const char* what;
        Image::FillMethod method;
        int origin;
        float amount;
        bool clockwise;
        std::vector<Vec2> filled, empty;  // from the centre, y down
    };
    using M = Image::FillMethod;
    // The bar is 400 x 200 px, so a tenth from the left is 40 px and ends at -160: -190 is filled
    // and -150 is not. Three quarters clockwise from the bottom pass the left, the top and the
    // right, leaving the lower right quarter empty. Horizontal origins 0 and 1 are left and right,
    // vertical ones bottom and top; for the radial fill 0 is the bottom and 2 the top.
    const std::vector<Case> cases = {
        {"half from the left", M::Horizontal, 0, 0.5f, true, {{-100, 0}, {-10, 50}}, {{100, 0}, {10, -50}}},
        {"half from the right", M::Horizontal, 1, 0.5f, true, {{100, 0}}, {{-100, 0}}},
        {"a tenth from the left", M::Horizontal, 0, 0.1f, true, {{-190, 0}}, {{-150, 0}, {0, 0}}},
        {"half from the bottom", M::Vertical, 0, 0.5f, true, {{0, 60}}, {{0, -60}}},
        {"half from the top", M::Vertical, 1, 0.5f, true, {{0, -60}}, {{0, 60}}},
        {"quarter from the top, clockwise", M::Radial360, 2, 0.25f, true, {{60, -40}}, {{-60, -40}, {60, 40}, {-60, 40}}},
        {"quarter from the top, counter-clockwise", M::Radial360, 2, 0.25f, false, {{-60, -40}}, {{60, -40}, {60, 40}}},
        {"three quarters from the bottom, clockwise", M::Radial360, 0, 0.75f, true, {{-60, 40}, {-60, -40}, {60, -40}}, {{60, 40}}},
        {"nothing", M::Horizontal, 0, 0, true, {}, {{-100, 0}, {100, 0}}},
        {"all round", M::Radial360, 0, 1, true, {{60, 40}, {-60, -40}}, {}},
    };
    Image* img = element(canvas(), "Bar", {0, 0}, {400, 200})->addComponent<Image>();
    img->setColor({1, 0, 0, 1});
    img->setImageType(Image::Type::Filled);
    for (const Case& c : cases) {
        // One image serves all the cases, so each of them sets every fill property and nothing is
        // left over from the one before.
        img->setFillMethod(c.method);
        img->setFillOrigin(c.origin);
        img->setFillAmount(c.amount);
        img->setFillClockwise(c.clockwise);
        auto s = draw();
        for (Vec2 p : c.filled)
            EXPECT_TRUE(near(at(s, 540 + p.x, 960 + p.y), {1, 0, 0, 1})) << c.what << " at " << p.x << "," << p.y;
        for (Vec2 p : c.empty)
            EXPECT_TRUE(near(at(s, 540 + p.x, 960 + p.y), kBackground)) << c.what << " at " << p.x << "," << p.y;
    }
}

TEST_F(RenderTest, FilledSpritesKeepTheirTextureInPlace) {
    // Half a left/right two-colour sprite filled from the left shows only its red half.
    Image* img = element(canvas(), "Halves", {0, 0}, {400, 400})->addComponent<Image>();
    img->setSprite({"halves"});
    img->setImageType(Image::Type::Filled);
    img->setFillAmount(0.5f);
    auto s = draw();
    EXPECT_TRUE(near(at(s, 540 - 150, 960), {1, 0, 0, 1})) << describe(at(s, 540 - 150, 960));
    // The sprite spans x = 340 to 740 and the fill ends at 540. Had the whole texture been
    // squeezed into the filled half, blue would begin at 440 and this pixel at 520 would be blue.
    EXPECT_TRUE(near(at(s, 540 - 20, 960), {1, 0, 0, 1}));
    EXPECT_TRUE(near(at(s, 540 + 100, 960), kBackground));
}

TEST_F(RenderTest, SlicedAndAspectKeepingImagesFillTheRightArea) {
    // Covers x from -400 to -100 and y from -300 to 300 about the centre. Two of the points
    // checked are 5 px inside opposite corners, so the corner pieces must reach the rect's real
    // ends.
    Image* sliced = element(canvas(), "Sliced", {-250, 0}, {300, 600})->addComponent<Image>();
    sliced->setSprite({"white_box"});
    sliced->setImageType(Image::Type::Sliced);
    sliced->setSliceBorder(30);
    Image* kept = element(canvas(), "Kept", {250, 0}, {400, 400})->addComponent<Image>();
    kept->setSprite({"wide"});  // 4:1
    // A 4:1 sprite in a 400 x 400 rect shrinks to 400 x 100, reaching 50 px above and below the
    // middle. The point 70 px up is within the rect but outside that band.
    kept->setPreserveAspect(true);
    auto s = draw();
    for (Vec2 p : {Vec2{-395, -295}, Vec2{-105, 295}, Vec2{-250, 0}})
        EXPECT_TRUE(near(at(s, 540 + p.x, 960 + p.y), Color::white())) << p.x << "," << p.y;
    EXPECT_TRUE(near(at(s, 540 + 250, 960), {0, 1, 0, 1}));
    EXPECT_TRUE(near(at(s, 540 + 250, 960 - 70), kBackground)) << "a 400 x 100 band only";
}

// A stretched image and a nine-patch box that keep their size get copies of their own made after
// a few frames; the screen must not change by a pixel when they take over.
TEST_F(RenderTest, ImagesKeptAtOneSizeDrawTheSameFromTheirOwnCopies) {
    // Something coloured has to lie under the see-through parts, or a difference in how the copies
    // blend could go unseen. The sizes of the images below are fractions of a pixel on purpose of
    // the test: rounding is where a copy would differ first.
    sprite("Back", {0, 0}, "halves", Color::white(), {10, 10});
    Image* box = element(canvas(), "Box", {-200, 300}, {410.4f, 230.6f})->addComponent<Image>();
    box->setSprite({"glass"});
    box->setImageType(Image::Type::Sliced);
    box->setSliceBorder(36);
    Image* stretched = element(canvas(), "Stretched", {150, -250}, {333.3f, 150.7f})->addComponent<Image>();
    stretched->setSprite({"glass"});
    Image* faded = element(canvas(), "Faded", {100, 500}, {300.5f, 310.2f})->addComponent<Image>();
    faded->setSprite({"glass"});
    faded->setImageType(Image::Type::Sliced);
    faded->setSliceBorder(40);
    faded->setColor({1, 0.8f, 0.6f, 0.7f});
    auto first = draw();
    // Taken after the first frame, which draws straight from the shared textures. Growth by the
    // later frames proves that copies were made, without which the comparison would say nothing.
    const std::size_t bytes = renderer->sprites().bytes();
    Window::Surface later;
    for (int i = 0; i < 4; ++i) later = draw();
    EXPECT_GT(renderer->sprites().bytes(), bytes) << "no copies were made";
    int differing = 0;
    // Compared row by row because a surface's pitch may be longer than its visible pixels, and the
    // padding is not part of the picture. Each pixel takes 4 bytes.
    for (int y = 0; y < first->h; ++y)
        differing += std::memcmp(static_cast<Uint8*>(first->pixels) + y * first->pitch, static_cast<Uint8*>(later->pixels) + y * later->pitch,
                                 static_cast<std::size_t>(first->w) * 4) != 0;
    EXPECT_EQ(differing, 0) << "rows that changed";
}

TEST_F(RenderTest, TextInksItsRectWhereItIsAligned) {
    struct Case {
        Text::Alignment align;
        bool inkLeft, inkRight;
    };
    const Case cases[] = {
        {Text::Alignment::MiddleLeft, true, false},
        {Text::Alignment::MiddleRight, false, true},
        {Text::Alignment::MiddleCenter, false, false},
    };
    Text* text = element(canvas(), "Label", {0, 0}, {800, 200})->addComponent<Text>();
    text->setText("Level 12");
    text->setFontSize(60);
    text->setColor(Color::white());
    // Looks at every second pixel both ways, so the count is about a quarter of the inked pixels
    // in the area. The looser tolerance keeps the faintest edges of letters from counting.
    auto inked = [&](const Window::Surface& s, int x0, int x1, int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; y += 2)
            for (int x = x0; x < x1; x += 2) n += !near(at(s, x, y), kBackground, 0.1f);
        return n;
    };
    // The label covers x = 140 to 940 and y = 860 to 1060. Ink is looked for in its outer 200 px
    // on each side: centred text is short enough to reach neither.
    for (const Case& c : cases) {
        text->setAlignment(c.align);
        auto s = draw();
        EXPECT_GT(inked(s, 140, 940, 860, 1060), 50);
        EXPECT_EQ(inked(s, 0, 1080, 700, 840), 0) << "nothing above the rect";
        EXPECT_EQ(inked(s, 140, 340, 860, 1060) > 0, c.inkLeft);
        EXPECT_EQ(inked(s, 740, 940, 860, 1060) > 0, c.inkRight);
    }
    // Long text wraps to the rect's width instead of running past it.
    text->setAlignment(Text::Alignment::MiddleCenter);
    text->setText("a rather long line of words that cannot fit on one line of this label");
    auto s = draw();
    // These strips begin 10 px outside the rect and are taller than it, so lines that wrap above
    // or below its height are watched too.
    EXPECT_EQ(inked(s, 0, 130, 700, 1200), 0);
    EXPECT_EQ(inked(s, 950, 1080, 700, 1200), 0);
}

TEST_F(RenderTest, TextCacheStaysBounded) {
    TextCache& cache = renderer->texts();
    // Twenty entries and 64 MiB. With strings this short the count is the limit that is reached
    // first.
    cache.setLimit(20, 64u << 20);
    for (int i = 0; i < 60; ++i) cache.get("score " + std::to_string(i), {});
    EXPECT_LE(cache.size(), 20u);
    EXPECT_TRUE(cache.get("score 59", {}));
    // Empty text has nothing to draw, so the result tests as false and callers have to expect
    // that.
    EXPECT_FALSE(cache.get("", {}));
}

// --- Overlays, toast, screenshots ----------------------------------------------------------------

TEST_F(RenderTest, OverlaysDrawAboveTheUiInDepthOrderUntilRemoved) {
    element(canvas(), "Cover", {0, 0}, {1080, 1920})->addComponent<Image>()->setColor({0, 0, 1, 1});
    Overlays& overlays = renderer->overlays();
    // The colour is captured by value because the returned function is kept by the overlays and
    // runs after this call has ended.
    auto box = [](Color c) { return [c](const OverlayPainter& p) { p.fill({0, 0, 100, 100}, c); }; };
    overlays.add("ad", box({0, 1, 0, 1}));
    auto s = draw();
    EXPECT_TRUE(near(at(s, 50, 50), {0, 1, 0, 1}));
    // Lower depths go under, whenever they come; the same id again replaces the drawing in place.
    overlays.add("under", box({1, 0, 0, 1}), false, -1);
    overlays.add("later", box({1, 1, 0, 1}));
    // The yellow box must still be on top after this. Had the repeated id been removed and added
    // at the end, cyan would cover it. Taking away "later" then reveals cyan, not the first green,
    // so the new drawing did replace the old.
    overlays.add("ad", box({0, 1, 1, 1}));
    EXPECT_TRUE(near(at(draw(), 50, 50), {1, 1, 0, 1}));
    overlays.remove("later");
    EXPECT_TRUE(near(at(draw(), 50, 50), {0, 1, 1, 1}));
    overlays.remove("ad");
    EXPECT_TRUE(near(at(draw(), 50, 50), {1, 0, 0, 1}));
    overlays.remove("under");
    // With the last overlay gone the blue image shows again, so the overlays left no mark on the
    // UI.
    EXPECT_TRUE(near(at(draw(), 50, 50), {0, 0, 1, 1}));
}

TEST_F(RenderTest, AScreenCoveringOverlayHidesTheGameAndWhatIsUnderIt) {
    element(canvas(), "Cover", {0, 0}, {1080, 1920})->addComponent<Image>()->setColor({0, 0, 1, 1});
    Overlays& overlays = renderer->overlays();
    // Counts calls instead of looking at pixels: something drawn under a full cover leaves no
    // trace on the screen, so a picture could not tell that it was skipped.
    int underDrawn = 0;
    overlays.add("under", [&](const OverlayPainter&) { ++underDrawn; }, false, -1);
    // The third argument marks the overlay as covering the whole screen. What lies below it is
    // then not drawn, while the badge added after it still is.
    overlays.add("ad", [](const OverlayPainter& p) { p.fill({0, 0, 1080, 1920}, {0, 1, 0, 1}); }, true);
    overlays.add("badge", [](const OverlayPainter& p) { p.fill({0, 0, 100, 100}, {1, 0, 0, 1}); });
    auto s = draw();
    EXPECT_EQ(underDrawn, 0);
    EXPECT_TRUE(near(at(s, 50, 50), {1, 0, 0, 1}));
    EXPECT_TRUE(near(at(s, 540, 960), {0, 1, 0, 1}));
    overlays.remove("ad");
    s = draw();
    // Exactly one call for the one frame drawn since the cover was removed.
    EXPECT_EQ(underDrawn, 1);
    EXPECT_TRUE(near(at(s, 540, 960), {0, 0, 1, 1}));
}

TEST_F(RenderTest, ToastShowsNearTheBottomAndFadesAway) {
    // Pixels along the toast's middle that are not the colour under it.
    auto changedAlongTheToast = [&](const Window::Surface& s, Color under) {
        int n = 0;
        // Samples 120 points along the row 260 px above the bottom edge. Red alone is compared,
        // which is enough to tell the toast from the white ad and from the grey.
        for (int x = 300; x < 780; x += 4) n += std::fabs(at(s, x, 1920 - 260).r - under.r) > 0.05f;
        return n;
    };
    // Under a full-screen ad that was there first, then over the game once the ad goes.
    renderer->overlays().add("ad", [](const OverlayPainter& p) { p.fill({0, 0, 1080, 1920}, Color::white()); }, true);
    Toast::show("No internet connection");
    // One frame gives the toast its start before anything is drawn.
    app.frame(1 / 60.f);
    EXPECT_EQ(changedAlongTheToast(draw(), Color::white()), 0);
    renderer->overlays().remove("ad");
    // More than 20 of the 120 points must differ, so a few stray pixels do not pass for a toast.
    EXPECT_GT(changedAlongTheToast(draw(), kBackground), 20);
    // 150 frames of a sixtieth of a second are 2.5 seconds, by which time the toast must be gone
    // completely.
    for (int i = 0; i < 150; ++i) app.frame(1 / 60.f);
    EXPECT_EQ(changedAlongTheToast(draw(), kBackground), 0);
}

TEST_F(RenderTest, ScreenshotWritesThePngOfTheScreen) {
    sprite("Red", {0, 0}, "white_box", {1, 0, 0, 1});
    fs::path file = folder.dir() / "shots" / "frame.png";
    // Nothing has been drawn at this point and the "shots" folder does not exist, so the call has
    // to draw the frame and make the folder itself.
    ASSERT_TRUE(renderer->screenshot(file));
    SDL_Surface* png = IMG_Load(file.string().c_str());
    ASSERT_NE(png, nullptr);
    // The image loader picks the pixel format from the file, so the picture is brought to a known
    // 32-bit format before single pixels are read.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
    EXPECT_EQ(argb->w, 1080);
    EXPECT_EQ(argb->h, 1920);
    EXPECT_TRUE(near(Window::pixel(*argb, 540, 960), {1, 0, 0, 1}));
    EXPECT_TRUE(near(Window::pixel(*argb, 5, 5), kBackground));
    SDL_FreeSurface(argb);
    SDL_FreeSurface(png);
    // A path that runs through an ordinary file can never be created. The failure has to come back
    // as false and not as an exception.
    EXPECT_FALSE(renderer->screenshot(folder.dir() / "sprites" / "white_box.svg" / "nested.png"));
}

// --- Sprites -------------------------------------------------------------------------------------

TEST_F(RenderTest, SpritesKnowTheirSizeAndShareTexturesPerSizeStep) {
    EXPECT_EQ(Sprites::naturalSize("white_box"), (Vec2{100, 100}));
    EXPECT_EQ(Sprites::naturalSize("wide"), (Vec2{200, 50}));
    EXPECT_EQ(Sprites::naturalSize("boxed_only"), (Vec2{30, 60}));
    // An unknown sprite has a size of zero, so callers that divide by it have to check first.
    EXPECT_EQ(Sprites::naturalSize("no_such_sprite"), (Vec2{}));

    Sprites& cache = renderer->sprites();
    // First asked at 200 px: made at exactly that, so it draws unscaled.
    SpriteImage a = cache.get("wide", 200, 50);
    EXPECT_EQ(a.w, 200);
    EXPECT_EQ(cache.get("wide", 200, 50).texture, a.texture);
    // A larger size of the same step (an animation) makes the step once at its full size, which
    // then serves every size of the step from above.
    SpriteImage b = cache.get("wide", 210, 52);
    // Asking for 210 gives a texture at the full size of the step, not 210, so a growing sprite
    // does not need a new one at every frame.
    EXPECT_EQ(b.w, Sprites::sizeStep(210));
    long made = cache.rasterisations();
    // Half-pixel steps are exact in floating point, so the loop takes in both ends, 63 sizes in
    // all. The earlier size of 200 is among them and now gets the new texture too.
    for (float w = 193; w <= 224; w += 0.5f) EXPECT_EQ(cache.get("wide", w, w / 4).texture, b.texture) << w;
    EXPECT_EQ(cache.rasterisations(), made);
    SpriteImage c = cache.get("wide", 600, 150);
    EXPECT_NE(b.texture, c.texture);
    EXPECT_GE(c.w, 600);
    // Rounding up to a step keeps the sprite's 4:1 shape.
    EXPECT_EQ(c.w, 4 * c.h);
    // Three textures were made but two remain: the full-size one took the place of the first, made
    // at exactly 200.
    EXPECT_EQ(cache.textureCount(), 2u);
    // Four bytes a pixel, counted for the textures still held.
    EXPECT_EQ(cache.bytes(), static_cast<std::size_t>(b.w * b.h + c.w * c.h) * 4);
    // Over the budget the oldest go, the newest stays.
    cache.setBudget(1);
    // A budget of one byte is too small for any texture. The one just asked for is kept all the
    // same, since the caller is about to draw with it.
    SpriteImage d = cache.get("white_box", 64, 64);
    EXPECT_EQ(cache.textureCount(), 1u);
    EXPECT_TRUE(d);
}

TEST_F(RenderTest, AsyncSpritesAreLeftOutUntilMadeAndTheNearestStepStandsIn) {
    Sprites& cache = renderer->sprites();
    // From here a sprite not yet made comes back empty and marked as pending, instead of holding
    // up the frame until it is ready.
    cache.setAsync(true);
    SpriteImage first = cache.get("wide", 200, 50);
    EXPECT_FALSE(first);
    EXPECT_TRUE(first.pending);
    // Pending means that asking again later will help. A sprite with no file would otherwise be
    // waited for without end.
    EXPECT_FALSE(cache.get("no_such_sprite", 10, 10).pending);  // missing is missing
    // Completes the queued work, so the test depends on no timing.
    cache.finish();
    SpriteImage made = cache.get("wide", 200, 50);
    ASSERT_TRUE(made);
    EXPECT_EQ(made.w, 200);

    // A new size: the texture it has stands in until the new one is made.
    EXPECT_EQ(cache.get("wide", 600, 150).texture, made.texture);
    cache.finish();
    EXPECT_GE(cache.get("wide", 600, 150).w, 600);

    // Warmed ahead: ready at the first drawing, made once.
    cache.warm("wide", 400, 100);
    EXPECT_GT(cache.pendingCount(), 0u);
    cache.finish();
    // Counted after the warmed sprite is made, so the unchanged count below shows that the first
    // real request made nothing new.
    long made0 = cache.rasterisations();
    SpriteImage warmed = cache.get("wide", 400, 100);
    EXPECT_EQ(warmed.w, 400);
    EXPECT_EQ(cache.rasterisations(), made0);
}

// --- The window ----------------------------------------------------------------------------------

TEST(WindowFitTest, FirstWindowFitsTheUsableAreaAt9By16) {
    struct Case {
        SDL_Rect usable;
        SDL_Rect want;  // x, y, w, h of the window
    };
    // 48 px are kept for the title bar. On 1024 x 768 that leaves 720 in height, or 45 x 16, so
    // the width is 45 x 9 = 405 and x is half of the 619 left over, cut to 309. On 300 x 1600 the
    // width allows 33 x 9 = 297, hence 528 in height, and y is 48 + (1552 - 528) / 2 = 560.
    const Case cases[] = {
        {{0, 0, 1024, 768}, {309, 48, 405, 720}},     // small laptop: shrunk under its title bar
        {{0, 27, 1366, 741}, {489, 77, 387, 688}},    // a top panel takes 27 px
        {{0, 0, 1920, 1080}, {690, 84, 540, 960}},    // room enough: the wanted size
        {{1920, 0, 2560, 1440}, {2930, 264, 540, 960}},  // a second display on the right
        {{0, 0, 600, 400}, {201, 48, 198, 352}},      // tiny
        {{0, 0, 300, 1600}, {1, 560, 297, 528}},      // narrow: the width decides
    };
    for (const Case& c : cases) {
        SDL_Rect r = WindowFit::firstWindow(c.usable, 540, 960);
        SCOPED_TRACE(std::to_string(c.usable.w) + " x " + std::to_string(c.usable.h));
        // Compared in whole numbers: the size is a multiple of 9 x 16, so the shape is exact and
        // no thin bars appear inside the window.
        EXPECT_EQ(r.w * 16, r.h * 9);
        // The window's y is the top of its contents. The title bar sits above that and must stay
        // inside the usable area as well.
        EXPECT_GE(r.y - WindowFit::kTitleBar, c.usable.y);
        EXPECT_LE(r.y + r.h, c.usable.y + c.usable.h);
        EXPECT_GE(r.x, c.usable.x);
        EXPECT_LE(r.x + r.w, c.usable.x + c.usable.w);
        EXPECT_EQ((std::vector<int>{r.x, r.y, r.w, r.h}), (std::vector<int>{c.want.x, c.want.y, c.want.w, c.want.h}));
    }
}

TEST(WindowFitTest, PointsInTheBarsAreDroppedUnlessADragIsUnderWay) {
    const SDL_Rect box{240, 0, 540, 960};  // side bars of 240 px
    // (510 - 240) x 1080 / 540 = 540: the bar's width is taken off first, then the box is scaled
    // by two to the screen.
    EXPECT_EQ(WindowFit::toScreen({510, 480}, box, 1080, 1920, false).value().x, 540);
    EXPECT_FALSE(WindowFit::toScreen({100, 900}, box, 1080, 1920, false));  // left bar, banner height
    EXPECT_FALSE(WindowFit::toScreen({800, 10}, box, 1080, 1920, false));   // right bar
    // With a drag under way the point is held at the nearest edge instead: x would be -280 and
    // becomes 0, while y is 900 x 2 = 1800 as usual.
    Vec2 edge = WindowFit::toScreen({100, 900}, box, 1080, 1920, true).value();
    EXPECT_EQ(edge.x, 0);
    EXPECT_EQ(edge.y, 1800);
}

// Opens a window through SDL's offscreen driver, so the event handling and the windowed drawing
// run without a display.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        // Has to be set before the window is made, because SDL picks its video driver when video
        // starts. The last argument replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        try {
            Window::Options o;
            o.width = 540;
            o.height = 960;
            window = std::make_unique<Window>(o);
        } catch (const std::runtime_error& e) {
            GTEST_SKIP() << "no offscreen window: " << e.what();
        }
        // Called once the window is open, since the graphics libraries are not loaded before that.
        keepGraphicsLibrariesLoaded();
    }
    // SDL unloads the GL libraries it opened when the window goes. Mesa's EGL and its software
    // driver keep their bookkeeping in their own globals, so once unmapped it all reads as leaked
    // (with no name to suppress it by). Kept mapped to the exit, the leak check sees it for what it
    // is, and anything it still reports carries a library name for .ci/lsan.supp.
    static void keepGraphicsLibrariesLoaded() {
        // The names are gathered first and opened after the walk, so the loader's list is not
        // changed while it is being walked.
        std::vector<std::string> names;
        dl_iterate_phdr(
            [](dl_phdr_info* info, size_t, void* out) {
                // The name may be null, and a std::string must not be built from that.
                std::string name = info->dlpi_name ? info->dlpi_name : "";
                for (const char* lib : {"libEGL", "libGL", "_dri.so"})
                    if (name.find(lib) != std::string::npos) static_cast<std::vector<std::string>*>(out)->push_back(name);
                // Any other value would end the walk before all libraries were seen.
                return 0;
            },
            &names);
        // NOLOAD opens just what is already in memory, and NODELETE keeps it mapped even after SDL
        // closes its own handles. The handle returned here is not needed for that.
        for (const std::string& name : names) dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
    Application app;
    // Declared after the application, so it is destroyed first.
    std::unique_ptr<Window> window;
};

TEST_F(WindowTest, PointerEventsArriveInVirtualScreenPixels) {
    SDL_Rect box = window->letterbox();
    ASSERT_GT(box.w, 0);
    EXPECT_NEAR(static_cast<float>(box.w) / box.h, 9.0f / 16.0f, 0.01f);
    // The middle of the box must be the middle of the screen whatever size the window really got,
    // which is why the test works from the box and not from 540 x 960.
    Vec2 centre = window->windowToScreen({box.x + box.w * 0.5f, box.y + box.h * 0.5f}).value();
    EXPECT_NEAR(centre.x, 540, 2);
    EXPECT_NEAR(centre.y, 960, 2);

    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    // A quarter of the box is a quarter of the screen: 1080 / 4 = 270. The division drops
    // fractions of a window pixel, hence the tolerance of 3 in the checks.
    e.button.x = box.x + box.w / 4;
    e.button.y = box.y + box.h / 2;
    SDL_PushEvent(&e);
    EXPECT_FALSE(window->pollEvents());
    // Polling collects the events, and beginning a frame turns them into that frame's presses and
    // releases. Without this call the press would not show yet.
    Input::beginFrame();
    EXPECT_TRUE(Input::pressedThisFrame());
    EXPECT_NEAR(Input::position().x, 270, 3);
    EXPECT_NEAR(Input::position().y, 960, 3);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // A true result is the window's request to quit; the ordinary press above returned false.
    EXPECT_TRUE(window->pollEvents());
}

TEST_F(WindowTest, APressInTheBarsIsNoPress) {
    // Wider than 9:16: bars at the sides.
    for (Uint32 id = 1; id < 8; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id)) SDL_SetWindowSize(w, 800, 600);
    SDL_Rect box = window->letterbox();
    ASSERT_GT(box.x, 10) << "the window keeps no side bars";
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = box.x / 2;
    e.button.y = box.y + box.h * 9 / 10;
    SDL_PushEvent(&e);
    window->pollEvents();
    Input::beginFrame();
    EXPECT_FALSE(Input::pressedThisFrame());
    // Its release is no release either, and a press on the screen still counts.
    e.type = SDL_MOUSEBUTTONUP;
    // The event still holds the position in the bar, so the release happens there. No press on the
    // screen is under way, so it is dropped and not moved to the edge as a drag would be.
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.x = box.x + box.w / 2;
    SDL_PushEvent(&e);
    window->pollEvents();
    Input::beginFrame();
    EXPECT_FALSE(Input::releasedThisFrame());
    EXPECT_TRUE(Input::pressedThisFrame());
}

TEST_F(WindowTest, GoingToTheBackgroundPausesTheAppOnce) {
    Scene& s = app.scenes().createScene("W");
    SceneObject* o = s.addRoot(std::make_unique<SceneObject>("Probe"));
    auto* probe = o->addComponent<PauseProbe>();
    o->wakeTree();
    // The background notice comes twice in a row and must pause once. The foreground notice after
    // it must still get through.
    for (Uint32 type : {SDL_APP_WILLENTERBACKGROUND, SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERFOREGROUND}) {
        SDL_Event e{};
        e.type = type;
        SDL_PushEvent(&e);
    }
    window->pollEvents();
    EXPECT_EQ(probe->seen, (std::vector<bool>{true, false}));
}

TEST_F(WindowTest, DrawsLikeTheHeadlessScreen) {
    // The same little scene through the window's renderer and the software one.
    SpriteFolder folder;
    Scene& s = app.scenes().createScene("W");
    SceneObject* cam = s.addRoot(std::make_unique<SceneObject>("Cam"));
    cam->addComponent<Camera>()->backgroundColor = kBackground;
    SceneObject* box = s.addRoot(std::make_unique<SceneObject>("Box"));
    auto* sr = box->addComponent<SpriteRenderer>();
    sr->setSprite({"halves"});
    sr->setSize({2, 2});
    for (int i = 0; i < 20; ++i) {
        SceneObject* d = s.addRoot(std::make_unique<SceneObject>("Drop"));
        // Two rows of ten, 20 px apart with a radius of 12 px, so neighbours overlap and run
        // together into one strip around y = 1350.
        d->setLocalPosition({-1 + 0.2f * (i % 10), -4.0f + 0.2f * (i / 10)});
        auto* drop = d->addComponent<LiquidDrop>();
        drop->radius = 0.12f;
        // Seeds of their own: where the bubbles go would otherwise depend on how many drops this
        // process made before, and a bubble's edge on a compared pixel is a pixel apart in the two.
        drop->setSeed(0x2545f491u * static_cast<std::uint32_t>(i + 1));
    }
    for (auto& r : s.roots()) r->wakeTree();
    // The fixture's window is closed first, because the renderer below opens its own.
    window.reset();
    Renderer::Options o;
    Renderer windowed(o);
    windowed.drawFrame();
    auto shown = windowed.window().capture();
    ASSERT_TRUE(shown);
    o.headless = true;
    Renderer headless(o);
    // No application frame runs between the two drawings, so both show the drops at the same
    // moment.
    headless.drawFrame();
    auto drawn = headless.window().capture();
    // The background, both halves of the sprite, the centre of a drop and a point near the strip's
    // lower edge. The two renderers blend slightly differently, so the tolerance is 0.08, about 20
    // levels.
    for (Vec2 p : {Vec2{5, 5}, Vec2{480, 960}, Vec2{600, 960}, Vec2{540, 1360}, Vec2{450, 1370}})
        EXPECT_TRUE(near(Window::pixel(*shown, p.x, p.y), Window::pixel(*drawn, p.x, p.y), 0.08f))
            << p.x << "," << p.y << ": " << describe(Window::pixel(*shown, p.x, p.y)) << " vs "
            << describe(Window::pixel(*drawn, p.x, p.y));
}

}  // namespace
