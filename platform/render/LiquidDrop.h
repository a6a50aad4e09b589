#pragma once
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Describe.h"

namespace sluice {

enum class LiquidStyle { Water, Lava, Rock };

/// Marks a physics drop to be drawn as part of one continuous body with every other drop of its
/// style (the object's own sprite, if any, is left to its SpriteRenderer).
class LiquidDrop final : public Component {
    SLUICE_COMPONENT(LiquidDrop)
public:
    LiquidStyle style = LiquidStyle::Water;
    /// The drop's radius in world units.
    float radius = 0.12f;
    /// Where the style's body sits among the world's sprites (the lowest of its drops counts).
    int sortingOrder = 0;

    LiquidDrop();
    /// Fixed per drop for its life: picks its bubbles, crust spots and facets.
    std::uint32_t seed() const { return seed_; }
    /// A seed of one's own: the drop then looks the same whatever drops were made before it.
    void setSeed(std::uint32_t seed) { seed_ = seed; }

private:
    std::uint32_t seed_;
};

}  // namespace sluice
