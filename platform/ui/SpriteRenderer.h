#pragma once
#include "platform/engine/Assets.h"
#include "platform/engine/Component.h"
#include "platform/engine/Describe.h"

namespace sluice {

/// A sprite in the world, centred on its object and turned and scaled with it. Data only: the
/// renderer draws it. Higher sortingOrder draws on top.
class SpriteRenderer final : public Component {
    SLUICE_COMPONENT(SpriteRenderer)
public:
    /// Tiled repeats the sprite at its natural size over `size` (walls, floors).
    enum class DrawMode { Simple, Tiled };

    const SpriteRef& sprite() const { return sprite_; }
    void setSprite(SpriteRef s) { sprite_ = std::move(s); }
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int o) { sortingOrder_ = o; }
    bool flipX() const { return flipX_; }
    void setFlipX(bool on) { flipX_ = on; }
    bool flipY() const { return flipY_; }
    void setFlipY(bool on) { flipY_ = on; }
    /// World units; [0, 0] is the sprite's natural size at 100 px per unit.
    Vec2 size() const { return size_; }
    void setSize(Vec2 s) { size_ = s; }
    DrawMode drawMode() const { return drawMode_; }
    void setDrawMode(DrawMode m) { drawMode_ = m; }

    /// The drawn size in world units (before the object's scale) for a sprite of `naturalPx`.
    Vec2 drawSize(Vec2 naturalPx) const;

private:
    SpriteRef sprite_;
    Color color_;
    int sortingOrder_ = 0;
    bool flipX_ = false;
    bool flipY_ = false;
    Vec2 size_;
    DrawMode drawMode_ = DrawMode::Simple;
};

}  // namespace sluice
