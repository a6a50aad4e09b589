#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/render/Painter.h"

namespace sluice {
namespace {

// A see-through black fill darkens the headless screen by hand; it must leave exactly the pixels
// SDL's own multiply fill leaves, clipped the same way, over what was drawn before it.
TEST(Painter, DarkeningTheScreenMatchesSdlsMultiplyFill) {
    constexpr int kW = 64, kH = 48;
    SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* expected = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(screen);
    ASSERT_NE(r, nullptr);
    auto paintBackground = [&] {
        // Every colour value somewhere, on an opaque screen as the game's always is.
        for (int i = 0; i < kW * kH; ++i) static_cast<Uint32*>(screen->pixels)[i] = static_cast<Uint32>(i) * 2654435761u | 0xff000000u;
        // Drawn through SDL just before: the darkening must cover it too.
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, 250, 200, 150, 255);
        SDL_Rect queued{5, 5, 10, 10};
        SDL_RenderFillRect(r, &queued);
    };
    struct Case {
        float x, y, w, h, alpha;
    };
    for (Case c : {Case{0, 0, kW, kH, 0.6f}, Case{10, 7, 30, 20, 1.0f / 255}, Case{-8, 30, 40, 40, 0.999f}, Case{3, 2, 9, 9, 0.5f}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h << " alpha " << c.alpha);
        Painter sdlOnly(r);
        paintBackground();
        sdlOnly.fillRect(c.x, c.y, c.w, c.h, {0, 0, 0, c.alpha});
        SDL_RenderFlush(r);
        SDL_BlitSurface(screen, nullptr, expected, nullptr);

        Painter byHand(r);
        byHand.setScreen(screen);
        paintBackground();
        byHand.fillRect(c.x, c.y, c.w, c.h, {0, 0, 0, c.alpha});
        SDL_RenderFlush(r);
        int differing = 0;
        for (int i = 0; i < kW * kH; ++i)
            differing += static_cast<Uint32*>(screen->pixels)[i] != static_cast<Uint32*>(expected->pixels)[i];
        EXPECT_EQ(differing, 0);
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(expected);
    SDL_FreeSurface(screen);
}

}  // namespace
}  // namespace sluice
