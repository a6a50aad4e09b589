#pragma once
#include <cstdint>
#include <random>

namespace sluice {

/// The game's one uniform random source, one per engine context. Seeded at start-up (`--seed`),
/// so headless runs repeat; a context that nobody seeds starts from the same fixed seed.
class Random final {
public:
    static void seed(std::uint32_t s);
    /// Uniform in [0, 1].
    static float value();
    /// Uniform float in [min, max].
    static float range(float min, float max);
    /// Uniform int in [min, max) (max excluded); min when max <= min.
    static int range(int min, int max);
};

}  // namespace sluice
