#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"

namespace sluice {

class FluidParticle;

/// The neighbour step of the liquids, run by the physics world before each Box2D step: drops
/// (FluidParticles) of one collision layer within reach of each other even out their velocities
/// and pull together a little. Neighbours are found through a spatial hash of cells one reach
/// wide, so a step costs about the number of drops times their neighbours.
class FluidSolver final {
public:
    FluidSolver() = default;
    ~FluidSolver();
    FluidSolver(const FluidSolver&) = delete;
    FluidSolver& operator=(const FluidSolver&) = delete;

    void add(FluidParticle& p);
    void remove(FluidParticle& p);
    std::size_t size() const { return particles_.size(); }

    /// Changes the velocities of awake drops for a step of `dt` seconds.
    void step(float dt);

private:
    struct Drop {
        FluidParticle* particle;
        Vec2 position, velocity, change;
        float reach, viscosity, cohesion, radius;
        int layer;
        bool awake;
    };
    std::vector<FluidParticle*> particles_;
    std::vector<Drop> drops_;
    std::vector<std::pair<std::uint64_t, int>> cells_;  // cell key, drop index; sorted by key
    struct Run {
        std::uint64_t key;
        int begin, end;  // its drops in cells_
    };
    std::vector<Run> runs_;   // the cells that hold drops, in key order
    std::vector<int> table_;  // open addressing: a cell key's run, -1 for none
};

}  // namespace sluice
