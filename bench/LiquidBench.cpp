// A mission-sized pool and a pool ten times that size poured out of their cups onto a flat floor
// (the pour test level, tests/PourLevel.h), with the game's own water and lava drops. Times the
// 2 s after the release and reports milliseconds per physics step, with the liquids' neighbour
// step on and, for comparison, with the drops' FluidParticles switched off.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/physics/FluidParticle.h"
#include "tests/PourLevel.h"

namespace {

void BM_Pour(benchmark::State& state) {
    const bool lava = state.range(0) == 1;
    const int drops = static_cast<int>(state.range(1));
    const bool flow = state.range(2) == 1;
    sluice::Log::setEcho(false);
    double seconds = 0;
    long steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PourLevel::Shape shape;
        shape.drops = drops;
        shape.cupWidth = 3.0f * std::sqrt(drops / 40.0f);  // about as deep as a mission's pool
        auto level = std::make_unique<PourLevel>(lava ? "Lava_Pool" : "Water_Pool", shape);
        level->frames(1);
        if (!flow)
            for (auto* d : level->drops())
                if (auto* f = d->getComponent<sluice::FluidParticle>()) f->setEnabled(false);
        level->seconds(1.5f);
        level->release();
        long before = level->world->steps();
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        level->seconds(2);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        steps += level->world->steps() - before;
        state.PauseTiming();
        level.reset();
        sluice::Log::clear();
        state.ResumeTiming();
    }
    state.counters["ms_per_step"] = seconds * 1000 / static_cast<double>(steps);
}

}  // namespace

// Arguments: lava (0 water, 1 lava), drops, neighbour step (1 on, 0 off).
BENCHMARK(BM_Pour)
    ->ArgsProduct({{0, 1}, {40, 400}, {1, 0}})
    ->ArgNames({"lava", "drops", "flow"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
