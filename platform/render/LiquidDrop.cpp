#include "platform/render/LiquidDrop.h"

namespace sluice {

SLUICE_DESCRIBE(LiquidDrop) {
    d.enumField("style", &LiquidDrop::style,
                EnumNames<LiquidStyle>{{"Water", LiquidStyle::Water}, {"Lava", LiquidStyle::Lava}, {"Rock", LiquidStyle::Rock}});
    d.field("radius", &LiquidDrop::radius);
    d.field("sortingOrder", &LiquidDrop::sortingOrder);
}

LiquidDrop::LiquidDrop() {
    // Spread the seeds so that neighbours made one after another look different.
    static std::uint32_t next = 0x9e3779b9u;
    next = next * 1664525u + 1013904223u;
    seed_ = next;
}

}  // namespace sluice
