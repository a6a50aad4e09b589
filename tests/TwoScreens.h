#pragma once
// Two headless screens of one size, for drawing the same thing by SDL alone and by hand: SDL's
// software renderer `r` draws into `screen`, `keep()` copies it into `expected`, and
// `differing()` counts the pixels that are not alike.
#include <SDL.h>

#include <cstddef>
#include <cstring>

struct TwoScreens {
    const int kW, kH;
    SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* expected = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(screen);

    TwoScreens(int w, int h) : kW(w), kH(h) {}
    ~TwoScreens() {
        SDL_DestroyRenderer(r);
        SDL_FreeSurface(expected);
        SDL_FreeSurface(screen);
    }
    TwoScreens(const TwoScreens&) = delete;
    TwoScreens& operator=(const TwoScreens&) = delete;

    /// Every colour value somewhere, on an opaque screen as the game's always is.
    void background() {
        for (int i = 0; i < kW * kH; ++i) static_cast<Uint32*>(screen->pixels)[i] = static_cast<Uint32>(i) * 2654435761u | 0xff000000u;
    }
    void keep() { std::memcpy(expected->pixels, screen->pixels, static_cast<std::size_t>(screen->pitch) * kH); }
    int differing() const {
        int n = 0;
        for (int i = 0; i < kW * kH; ++i) n += static_cast<Uint32*>(screen->pixels)[i] != static_cast<Uint32*>(expected->pixels)[i];
        return n;
    }
};
