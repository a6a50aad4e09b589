#pragma once
#include <SDL.h>

#include <vector>

#include "platform/ui/RectTransform.h"

namespace sluice {

class EventSystem;
class Image;
class Painter;
class SceneObject;
class Sprites;
class Text;
class TextCache;
class WorldPainter;

/// Draws the UI in the EventSystem's drawing order: Images (simple, nine-sliced, filled
/// horizontally, vertically or round), Texts and screen-space particles, turned and scaled with
/// their rects, tinted by colour, button state and group alpha.
class UiPainter final {
public:
    UiPainter(Painter& painter, Sprites& sprites, TextCache& texts, WorldPainter& world)
        : painter_(painter), sprites_(sprites), texts_(texts), world_(world) {}

    void draw(const EventSystem& events);
    /// Takes the drawing order; true when an opaque full-screen image hides all under it (the
    /// cover, a loading screen): paint() then starts there, and nothing below needs drawing.
    bool prepare(const EventSystem& events);
    void paint();
    /// Asks the sprite cache for what the images of `o` (active or not) will need, so that
    /// opening a panel finds them made.
    void warm(const SceneObject& o);
    void drawObject(const SceneObject& o);
    void drawImage(const Image& image, const RectTransform::Frame& frame);
    void drawText(const Text& text, const RectTransform::Frame& frame);

    /// Triangles of the last fill built (tests).
    const std::vector<SDL_Vertex>& lastFill() const { return verts_; }

private:
    struct Box {
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // part of the rect, 0..1 from its bottom left
    };
    void simple(const Image& image, const RectTransform::Frame& frame, const Box& box, Color colour);
    void sliced(const Image& image, const RectTransform::Frame& frame, Color colour);
    void filled(const Image& image, const RectTransform::Frame& frame, const Box& box, Color colour);
    /// Sends the polygon of rect fractions `uv` (convex, fanned from its first point).
    void fan(SDL_Texture* tex, const RectTransform::Frame& frame, const Box& box, const std::vector<Vec2>& uv, Color colour);

    bool covers(const SceneObject& o) const;
    /// The part of the rect the sprite fills (its shape kept when asked).
    static Box boxOf(const Image& image, const RectTransform::Frame& frame);

    Painter& painter_;
    Sprites& sprites_;
    TextCache& texts_;
    WorldPainter& world_;
    std::vector<SceneObject*> order_;
    std::size_t from_ = 0;
    std::vector<SDL_Vertex> verts_;
    std::vector<int> idx_;
    std::vector<Vec2> poly_;
};

}  // namespace sluice
