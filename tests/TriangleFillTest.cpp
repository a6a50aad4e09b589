#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/engine/Input.h"
#include "platform/render/LiquidPainter.h"
#include "platform/render/TriangleFill.h"
#include "tests/TwoScreens.h"

#include <random>
#include <vector>

namespace sluice {
namespace {

// See-through triangles blended by hand leave exactly what SDL's software renderer leaves: one
// colour and colours spread over the corners, clear and solid corners, both windings, slivers,
// corners off whole pixels and off the screen on every side, overlapping ones over each other.
TEST(TriangleFill, BlendsLikeSdlsSoftwareRenderer) {
    constexpr int kW = 97, kH = 61;
    TwoScreens two(kW, kH);
    ASSERT_NE(two.r, nullptr);
    SDL_SetRenderDrawBlendMode(two.r, SDL_BLENDMODE_BLEND);
    std::mt19937 rng(11);
    auto coord = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    auto byte = [&] {
        int k = static_cast<int>(rng() % 8);
        return static_cast<Uint8>(k == 0 ? 0 : k == 1 ? 255 : rng() % 256);
    };
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        std::vector<SDL_Vertex> v;
        std::vector<int> idx;
        for (int t = 0; t < 30; ++t) {
            SDL_Color c{byte(), byte(), byte(), byte()};
            bool uniform = t % 2 == 0;
            float cx = coord(-20, kW + 20), cy = coord(-20, kH + 20), reach = t % 5 == 0 ? 40.0f : 8.0f;
            for (int k = 0; k < 3; ++k) {
                SDL_Color ck = uniform ? c : SDL_Color{byte(), byte(), byte(), byte()};
                v.push_back({{cx + coord(-reach, reach), cy + coord(-reach, reach)}, ck, {0, 0}});
                idx.push_back(static_cast<int>(v.size()) - 1);
            }
        }
        ASSERT_FALSE(TriangleFill::hasRectPair(v.data(), idx.data(), static_cast<int>(idx.size())));
        two.background();
        SDL_RenderGeometry(two.r, nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
        SDL_RenderFlush(two.r);
        two.keep();
        two.background();
        TriangleFill::blend(two.screen, v.data(), idx.data(), static_cast<int>(idx.size()));
        EXPECT_EQ(two.differing(), 0);
    }
}

// Two triangles making a rectangle square to the axes in one colour are what SDL fills as a
// rectangle instead; a turned or two-coloured one stays triangles.
TEST(TriangleFill, FindsThePairsSdlTakesAsARectangle) {
    const SDL_Color a{10, 20, 30, 128}, b{10, 20, 31, 128};
    auto quad = [](SDL_FPoint p0, SDL_FPoint p1, SDL_FPoint p2, SDL_FPoint p3, SDL_Color c0, SDL_Color c2) {
        return std::vector<SDL_Vertex>{{p0, c0, {0, 0}}, {p1, c0, {0, 0}}, {p2, c2, {0, 0}}, {p3, c0, {0, 0}}};
    };
    const int fan[6] = {0, 1, 2, 0, 2, 3};
    struct Case {
        std::vector<SDL_Vertex> v;
        bool rect;
    };
    for (const Case& c : {Case{quad({1, 1}, {9.5f, 1}, {9.5f, 7}, {1, 7}, a, a), true},
                          Case{quad({1, 1}, {9, 2}, {8, 8}, {0, 7}, a, a), false},
                          Case{quad({1, 1}, {9.5f, 1}, {9.5f, 7}, {1, 7}, a, b), false},
                          Case{quad({1, 1}, {9.5f, 1}, {9.5f, 1}, {1, 1}, a, a), true}}) {
        EXPECT_EQ(TriangleFill::hasRectPair(c.v.data(), fan, 6), c.rect) << c.v[2].position.x << "," << c.v[2].position.y;
    }
}

// Whole liquid bodies of every style drawn by hand on the headless screen and by SDL alone: the
// same pixels, on drops packed on a square grid (edges square to the axes, which SDL fills as
// rectangles), loose jittered ones and ones over the screen's edges.
TEST(TriangleFill, LiquidBodiesLookTheSameDrawnByHand) {
    TwoScreens two(static_cast<int>(Input::kScreenWidth), static_cast<int>(Input::kScreenHeight));
    ASSERT_NE(two.r, nullptr);
    SDL_SetRenderDrawBlendMode(two.r, SDL_BLENDMODE_BLEND);
    std::vector<LiquidSample> drops;
    for (int i = 0; i < 60; ++i) drops.push_back({{200.0f + 20 * (i % 10), 300.0f + 20 * (i / 10)}, 10, 0, static_cast<std::uint32_t>(i)});
    std::mt19937 rng(5);
    auto coord = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    for (int i = 0; i < 120; ++i)
        drops.push_back({{coord(500, 800), coord(900, 1100)}, coord(8, 14), coord(0, 360), static_cast<std::uint32_t>(rng())});
    for (Vec2 p : {Vec2{2, 600}, Vec2{1075, 700}, Vec2{540, 3}, Vec2{300, 1915}, Vec2{-4, -3}})
        for (int i = 0; i < 6; ++i) drops.push_back({p + Vec2{coord(-15, 15), coord(-15, 15)}, 11, 0, static_cast<std::uint32_t>(rng())});
    for (LiquidStyle style : {LiquidStyle::Water, LiquidStyle::Lava, LiquidStyle::Rock})
        for (float time : {0.0f, 1.3f, 7.9f}) {
            SCOPED_TRACE(testing::Message() << "style " << static_cast<int>(style) << " at " << time);
            auto paint = [&](bool byHand) {
                two.background();
                LiquidPainter liquids;
                liquids.draw(two.r, style, drops, time, byHand ? two.screen : nullptr);
                SDL_RenderFlush(two.r);
            };
            paint(false);
            two.keep();
            paint(true);
            EXPECT_EQ(two.differing(), 0);
        }
}

}  // namespace
}  // namespace sluice
