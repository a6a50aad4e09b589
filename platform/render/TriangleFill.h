#pragma once
#include <SDL.h>

namespace sluice {

/// Flat triangles drawn straight into the headless screen (ARGB8888, little-endian,
/// no clip, viewport the whole screen) with the software renderer's own sums: its corners cut to
/// whole pixels, pixel centres tested against each edge with its top-left rule, colours spread
/// over the triangle in whole numbers, then SDL's blend of one ARGB pixel onto another. SDL does
/// the same through a temporary surface per triangle, which costs it several times more.
class TriangleFill final {
public:
    /// Whether SDL would draw some pair of these triangles as one rectangle (two in a row sharing
    /// two corners, one colour, square to the axes): its rectangle fill rounds and blends in
    /// other ways, so such a batch is left to SDL.
    static bool hasRectPair(const SDL_Vertex* vertices, const int* indices, int count);
    /// Blends `count` / 3 triangles in order, each over what the ones before it left.
    static void blend(SDL_Surface* screen, const SDL_Vertex* vertices, const int* indices, int count);
    /// As SDL_RenderGeometry with `mode` (none, or blend) on `renderer`, whose screen `screen` is:
    /// what is queued goes down first, then each shape (triangles joined by shared corners) is
    /// blended by hand, or handed to SDL where it holds a pair SDL takes as a rectangle.
    static void draw(SDL_Renderer* renderer, SDL_Surface* screen, SDL_BlendMode mode, const SDL_Vertex* vertices,
                     int vertexCount, const int* indices, int count);
};

}  // namespace sluice
