// contact_sheet OUT.png COLUMNS SCALE IN.png... : puts the screenshots IN.png side by side, COLUMNS a
// row, each shrunk by SCALE (4: a quarter), in the order given, and writes OUT.png. The level tools
// use it for one sheet a chapter and to shrink each screenshot (tools/level_shots.py).
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: contact_sheet OUT.png COLUMNS SCALE IN.png...\n");
        return 2;
    }
    const int columns = std::atoi(argv[2]), scale = std::atoi(argv[3]);
    if (columns < 1 || scale < 1) {
        std::fprintf(stderr, "contact_sheet: COLUMNS and SCALE must be positive\n");
        return 2;
    }
    std::vector<SDL_Surface*> shots;
    for (int i = 4; i < argc; ++i) {
        SDL_Surface* s = IMG_Load(argv[i]);
        if (!s) {
            std::fprintf(stderr, "contact_sheet: %s: %s\n", argv[i], IMG_GetError());
            return 1;
        }
        shots.push_back(s);
    }
    const int n = static_cast<int>(shots.size()), rows = (n + columns - 1) / columns;
    // One picture alone is only shrunk, without a frame.
    const int w = shots[0]->w / scale, h = shots[0]->h / scale, gap = n == 1 ? 0 : 8;
    const int cols = n < columns ? n : columns;
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, cols * (w + gap) + gap, rows * (h + gap) + gap, 32,
                                                        SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(sheet, nullptr, SDL_MapRGBA(sheet->format, 24, 26, 36, 255));
    for (int i = 0; i < n; ++i) {
        SDL_Rect to{gap + (i % columns) * (w + gap), gap + (i / columns) * (h + gap), w, h};
        SDL_BlitScaled(shots[static_cast<std::size_t>(i)], nullptr, sheet, &to);
        SDL_FreeSurface(shots[static_cast<std::size_t>(i)]);
    }
    int rc = IMG_SavePNG(sheet, argv[1]) == 0 ? 0 : 1;
    if (rc) std::fprintf(stderr, "contact_sheet: %s: %s\n", argv[1], IMG_GetError());
    SDL_FreeSurface(sheet);
    return rc;
}
