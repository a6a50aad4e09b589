#include "platform/render/LiquidDrop.h"

#include "platform/engine/EngineContext.h"

namespace sluice {
namespace {
// Each run numbers its drops from the same start, so its pictures do not depend on what ran
// before it in the process.
struct DropSeeds {
    std::uint32_t next = 0x9e3779b9u;
};
}  // namespace

SLUICE_DESCRIBE(LiquidDrop) {
    d.enumField("style", &LiquidDrop::style,
                EnumNames<LiquidStyle>{{"Water", LiquidStyle::Water}, {"Lava", LiquidStyle::Lava}, {"Rock", LiquidStyle::Rock}});
    d.field("radius", &LiquidDrop::radius);
    d.field("sortingOrder", &LiquidDrop::sortingOrder);
}

LiquidDrop::LiquidDrop() {
    // Spread the seeds so that neighbours made one after another look different.
    std::uint32_t& next = EngineContext::current().state<DropSeeds>().next;
    next = next * 1664525u + 1013904223u;
    seed_ = next;
}

}  // namespace sluice
