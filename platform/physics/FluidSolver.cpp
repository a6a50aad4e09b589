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
        float scale = std::max(std::abs(o.worldScale().x), std::abs(o.worldScale().y));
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
    std::size_t n = cells_.size();
    for (std::size_t s = 0; s < n;) {
        std::size_t e = s;
        while (e < n && cells_[e].first == cells_[s].first) ++e;
        int cx = static_cast<int>(static_cast<std::uint32_t>(cells_[s].first >> 32));
        int cy = static_cast<int>(static_cast<std::uint32_t>(cells_[s].first));
        // Pairs inside the cell, then with the four neighbour cells that come after it (each pair once).
        for (std::size_t i = s; i < e; ++i)
            for (std::size_t j = i + 1; j < e; ++j) pair(drops_[cells_[i].second], drops_[cells_[j].second]);
        const int next[4][2] = {{1, -1}, {1, 0}, {1, 1}, {0, 1}};
        for (auto& off : next) {
            std::uint64_t key = cellKey(cx + off[0], cy + off[1]);
            auto it = std::lower_bound(cells_.begin(), cells_.end(), std::make_pair(key, -1));
            for (; it != cells_.end() && it->first == key; ++it)
                for (std::size_t i = s; i < e; ++i) pair(drops_[cells_[i].second], drops_[it->second]);
        }
        s = e;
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
