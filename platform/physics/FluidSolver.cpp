#include "platform/physics/FluidSolver.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/FluidParticle.h"
#include "platform/physics/Rigidbody.h"

namespace sluice {
namespace {
std::uint64_t cellKey(int x, int y) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) | static_cast<std::uint32_t>(y);
}
}  // namespace

FluidSolver::~FluidSolver() {
    for (FluidParticle* p : particles_) p->listed_ = false;
}

void FluidSolver::add(FluidParticle& p) {
    if (std::find(particles_.begin(), particles_.end(), &p) == particles_.end()) particles_.push_back(&p);
}

void FluidSolver::remove(FluidParticle& p) { std::erase(particles_, &p); }

void FluidSolver::step(float dt) {
    drops_.clear();
    float cell = 0;
    for (FluidParticle* p : particles_) {
        Rigidbody* rb = p->body();
        if (!rb || !rb->inWorld() || rb->bodyType() != Rigidbody::BodyType::Dynamic) continue;
        const SceneObject& o = p->object();
        const Vec2 worldScale = o.worldScale();
        float scale = std::max(std::abs(worldScale.x), std::abs(worldScale.y));
        float radius = p->circle() ? p->circle()->radius() * scale : 0;
        float reach = p->reach * scale;
        if (!(reach > 0)) continue;
        drops_.push_back({p, rb->position(), rb->velocity(), {}, reach, p->viscosity, p->cohesion, radius, o.layer(),
                          !rb->isSleeping()});
        cell = std::max(cell, reach);
    }
    if (drops_.size() < 2) return;

    // The spatial hash: drops sorted by cell, so each cell's drops are one run.
    cells_.clear();
    float inv = 1 / cell;
    for (int i = 0; i < static_cast<int>(drops_.size()); ++i) {
        Vec2 p = drops_[i].position;
        cells_.push_back({cellKey(static_cast<int>(std::floor(p.x * inv)), static_cast<int>(std::floor(p.y * inv))), i});
    }
    std::sort(cells_.begin(), cells_.end());
    // Each cell's run of drops, and a table to find a cell's run by its key.
    runs_.clear();
    for (std::size_t s = 0, n = cells_.size(); s < n;) {
        std::size_t e = s;
        while (e < n && cells_[e].first == cells_[s].first) ++e;
        runs_.push_back({cells_[s].first, static_cast<int>(s), static_cast<int>(e)});
        s = e;
    }
    std::size_t slots = 16;
    while (slots < runs_.size() * 2) slots *= 2;
    const std::size_t mask = slots - 1;
    table_.assign(slots, -1);
    auto slotOf = [](std::uint64_t key) { return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 40); };
    for (int r = 0; r < static_cast<int>(runs_.size()); ++r) {
        std::size_t h = slotOf(runs_[r].key) & mask;
        while (table_[h] >= 0) h = (h + 1) & mask;
        table_[h] = r;
    }
    auto find = [&](std::uint64_t key) -> const Run* {
        for (std::size_t h = slotOf(key) & mask; table_[h] >= 0; h = (h + 1) & mask)
            if (runs_[table_[h]].key == key) return &runs_[table_[h]];
        return nullptr;
    };

    auto pair = [&](Drop& a, Drop& b) {
        if (a.layer != b.layer || (!a.awake && !b.awake)) return;
        Vec2 d = b.position - a.position;
        float h = (a.reach + b.reach) / 2;
        float dist2 = d.lengthSquared();
        if (dist2 >= h * h || dist2 < 1e-12f) return;
        float dist = std::sqrt(dist2);
        Vec2 n = d * (1 / dist);
        float w = 1 - dist / h;
        // Viscosity: the pair's relative motion evens out, more the closer they are.
        float k = std::min(0.25f, (a.viscosity + b.viscosity) / 2 * dt * w);
        Vec2 share = (b.velocity - a.velocity) * (k / 2);
        // Cohesion: a pull that is nothing at touching distance and at the end of the reach.
        float touch = a.radius + b.radius, pull = 0;
        if (dist > touch && h > touch) {
            float s = (dist - touch) / (h - touch);
            pull = (a.cohesion + b.cohesion) / 2 * 4 * s * (1 - s) * dt / 2;
        }
        a.change += share + n * pull;
        b.change -= share + n * pull;
    };
    for (const Run& run : runs_) {
        const int s = run.begin, e = run.end;
        int cx = static_cast<int>(static_cast<std::uint32_t>(run.key >> 32));
        int cy = static_cast<int>(static_cast<std::uint32_t>(run.key));
        // Pairs inside the cell, then with the four neighbour cells that come after it (each pair once).
        for (int i = s; i < e; ++i)
            for (int j = i + 1; j < e; ++j) pair(drops_[cells_[i].second], drops_[cells_[j].second]);
        const int next[4][2] = {{1, -1}, {1, 0}, {1, 1}, {0, 1}};
        for (auto& off : next) {
            const Run* other = find(cellKey(cx + off[0], cy + off[1]));
            if (!other) continue;
            for (int k = other->begin; k < other->end; ++k)
                for (int i = s; i < e; ++i) pair(drops_[cells_[i].second], drops_[cells_[k].second]);
        }
    }
    // A drop at rest keeps still for nudges smaller than this, so a settled pool can sleep.
    constexpr float kRest = 0.05f;
    for (Drop& d : drops_) {
        float c2 = d.change.lengthSquared();
        if (c2 < 1e-8f || (c2 < kRest * kRest && d.velocity.lengthSquared() < kRest * kRest)) continue;
        d.particle->body()->setVelocity(d.velocity + d.change);
    }
}

}  // namespace sluice
