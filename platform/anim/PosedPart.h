#pragma once
#include "platform/engine/Assets.h"
#include "platform/engine/Math.h"

namespace sluice {

/// One part of a posed character, ready to draw.
struct PosedPart {
    SpriteRef sprite;
    /// World position of the part's pivot.
    Vec2 position;
    /// World degrees, counter-clockwise, about the pivot.
    float rotation = 0;
    /// World units; a negative x means the sprite is mirrored about its pivot.
    Vec2 size;
    /// The pivot as 0..1 of the sprite, from its top-left.
    Vec2 pivot;
    Color tint;
};

}  // namespace sluice
