#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/engine/Resources.h"
#include "platform/render/Painter.h"
#include "platform/render/Sprites.h"
#include "tests/TwoScreens.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace sluice {
namespace {

// A see-through black fill darkens the headless screen by hand; it must leave exactly the pixels
// SDL's own multiply fill leaves, clipped the same way, over what was drawn before it.
TEST(Painter, DarkeningTheScreenMatchesSdlsMultiplyFill) {
    constexpr int kW = 64, kH = 48;
    TwoScreens two(kW, kH);
    ASSERT_NE(two.r, nullptr);
    auto paintBackground = [&] {
        two.background();
        // Drawn through SDL just before: the darkening must cover it too.
        SDL_SetRenderDrawBlendMode(two.r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(two.r, 250, 200, 150, 255);
        SDL_Rect queued{5, 5, 10, 10};
        SDL_RenderFillRect(two.r, &queued);
    };
    struct Case {
        float x, y, w, h, alpha;
    };
    for (Case c : {Case{0, 0, kW, kH, 0.6f}, Case{10, 7, 30, 20, 1.0f / 255}, Case{-8, 30, 40, 40, 0.999f}, Case{3, 2, 9, 9, 0.5f}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h << " alpha " << c.alpha);
        Painter sdlOnly(two.r);
        paintBackground();
        sdlOnly.fillRect(c.x, c.y, c.w, c.h, {0, 0, 0, c.alpha});
        SDL_RenderFlush(two.r);
        two.keep();

        Painter byHand(two.r);
        byHand.setScreen(two.screen);
        paintBackground();
        byHand.fillRect(c.x, c.y, c.w, c.h, {0, 0, 0, c.alpha});
        SDL_RenderFlush(two.r);
        EXPECT_EQ(two.differing(), 0);
    }
}

// The same screen, drawn by SDL alone and with the painter's own blending: the pixels not alike.
template <class Draw>
int differing(TwoScreens& two, Draw draw) {
    Painter sdlOnly(two.r);
    two.background();
    draw(sdlOnly, false);
    SDL_RenderFlush(two.r);
    two.keep();
    Painter byHand(two.r);
    byHand.setScreen(two.screen);
    two.background();
    draw(byHand, true);
    SDL_RenderFlush(two.r);
    return two.differing();
}

// Blending a sprite's pixels onto the headless screen by hand leaves what SDL's blend leaves,
// plain and tinted, clear, solid and part see-through pixels, clipped at every edge.
TEST(Painter, BlendingBySelfMatchesSdl) {
    TwoScreens two(64, 48);
    ASSERT_NE(two.r, nullptr);
    constexpr int kTw = 37, kTh = 23;  // not a whole number of four-pixel groups
    SDL_Texture* tex = SDL_CreateTexture(two.r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kTw, kTh);
    ASSERT_NE(tex, nullptr);
    void* at = nullptr;
    int pitch = 0;
    ASSERT_EQ(SDL_LockTexture(tex, nullptr, &at, &pitch), 0);
    for (int y = 0; y < kTh; ++y)
        for (int x = 0; x < kTw; ++x) {
            Uint32 v = static_cast<Uint32>(y * kTw + x + 7) * 2246822519u;
            // Clear, solid and part see-through pixels mixed, and whole stretches of clear and of solid ones.
            Uint32 a = x % 5 == 0 ? 0 : x % 5 == 1 ? 255 : v >> 24;
            if (x < 20 && y % 3) a = y % 3 == 1 ? 0 : 255;
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(at) + y * pitch)[x] = (v & 0xffffffu) | a << 24;
        }
    SDL_UnlockTexture(tex);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SpriteImage img;
    img.texture = tex;
    img.w = kTw;
    img.h = kTh;
    img.pitch = pitch;
    struct Case {
        float x, y;
        Color tint;
    };
    for (Case c : {Case{5, 4, Color::white()}, Case{-7, -3, Color::white()}, Case{40, 30, {1, 1, 1, 0.5f}},
                   Case{3, 20, {0.8f, 0.8f, 0.8f, 1}}, Case{30, -5, {0.98f, 0.4f, 0.12f, 0.3f}}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " tint " << c.tint.r << " " << c.tint.g << " " << c.tint.b << " " << c.tint.a);
        int n = differing(two, [&](Painter& p, bool byHand) {
            SpriteImage i = img;
            i.pixels = byHand ? static_cast<const Uint8*>(at) : nullptr;
            p.image(i, c.x, c.y, kTw, kTh, 0, {0, 0}, false, false, c.tint);
        });
        EXPECT_EQ(n, 0);
        // A part of it off whole pixels (a text): put where the renderer's own copy would cut it to.
        n = differing(two, [&](Painter& p, bool byHand) {
            SpriteImage i = img;
            i.pixels = byHand ? static_cast<const Uint8*>(at) : nullptr;
            p.part(i, {3, 2, 30, 19}, c.x + 0.6f, c.y - 0.7f, 30.4f, 19.2f, 0, {0, 0}, false, false, c.tint);
        });
        EXPECT_EQ(n, 0) << "a part";
    }
    SDL_DestroyTexture(tex);
}

// A large sprite kept in a box of another shape gets a copy stretched once, drawn unscaled: the
// same pixels as stretching it every frame. An animated box never gets one.
TEST(Painter, AStretchedCopyDrawsLikeStretchingEveryFrame) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("sluice_painter_" + std::to_string(::getpid())), old = Resources::root();
    fs::create_directories(dir / "sprites");
    // Clear, solid and see-through parts, and colours that change across it, for the stretch to mix.
    std::ofstream(dir / "sprites" / "panel.svg")
        << R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="160" height="170"><defs><linearGradient id="g" x2="1" y2="1">)svg"
           R"svg(<stop offset="0" stop-color="#ff2000" stop-opacity="0.1"/><stop offset="1" stop-color="#20a0ff"/></linearGradient></defs>)svg"
           R"svg(<rect x="8" y="8" width="144" height="154" rx="30" fill="url(#g)"/><circle cx="80" cy="85" r="30" fill="#ffe060"/></svg>)svg";
    Resources::setRoot(dir);
    {
        TwoScreens two(180, 150);
        ASSERT_NE(two.r, nullptr);
        Sprites sprites(two.r);
        const float w = 152.6f, h = 125.3f;  // the sprite's shape is taller
        for (int i = 0; i < 6; ++i) EXPECT_FALSE(sprites.get("panel", 150.0f + i, 125, true).fitted) << "animated, frame " << i;
        EXPECT_FALSE(sprites.get("panel", w, h, false).fitted) << "not drawn upright";
        const std::size_t before = sprites.bytes();
        SpriteImage img;
        for (int i = 0; i < 3; ++i) img = sprites.get("panel", w, h, true);
        ASSERT_TRUE(img.fitted);
        EXPECT_EQ(img.fittedW, 152);
        EXPECT_EQ(img.fittedH, 125);
        EXPECT_EQ(sprites.bytes(), before + 152 * 125 * 4);
        for (Color tint : {Color::white(), Color{1, 1, 1, 0.6f}})
            for (Vec2 at : {Vec2{3.7f, 1.2f}, Vec2{0, 0}, Vec2{11.5f, 2.9f}}) {
                SCOPED_TRACE(testing::Message() << at.x << "," << at.y << " alpha " << tint.a);
                EXPECT_EQ(differing(two, [&](Painter& p, bool byHand) {
                    SpriteImage i = img;
                    if (!byHand) i.fitted = nullptr;
                    p.image(i, at.x, at.y, w, h, 0, {0, 0}, false, false, tint);
                }), 0);
            }
    }
    Resources::setRoot(old);
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace sluice
