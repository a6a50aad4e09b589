/*
 * Binds the sprite fields to their described names and turns a pixel size into world units.
 */
#include "platform/ui/SpriteRenderer.h"

namespace sluice {

SLUICE_DESCRIBE(SpriteRenderer) {
    d.field("sprite", &SpriteRenderer::sprite_);
    d.field("color", &SpriteRenderer::color_);
    d.field("sortingOrder", &SpriteRenderer::sortingOrder_);
    d.field("flipX", &SpriteRenderer::flipX_);
    d.field("flipY", &SpriteRenderer::flipY_);
    d.field("size", &SpriteRenderer::size_);
    d.enumField("drawMode", &SpriteRenderer::drawMode_,
                EnumNames<DrawMode>{{"Simple", DrawMode::Simple}, {"Tiled", DrawMode::Tiled}});
}

Vec2 SpriteRenderer::drawSize(Vec2 naturalPx) const {
    // Both parts must be zero: 200 x 100 px then draws 2 x 1 units.
    if (size_.x == 0 && size_.y == 0) return naturalPx / 100.0f;
    return size_;
}

}  // namespace sluice
