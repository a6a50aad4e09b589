#pragma once
#include "platform/engine/Assets.h"
#include "platform/engine/Math.h"

namespace sluice {

/// One particle of an effect, ready to draw: in world units, or in virtual screen px for an
/// effect in screen space.
struct Particle {
    Vec2 position;
    float size = 0;      // the sprite's width and height
    float rotation = 0;  // degrees, counter-clockwise
    Color color;
    SpriteRef sprite;
};

}  // namespace sluice
