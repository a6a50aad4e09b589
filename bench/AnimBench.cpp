// The per-frame cost of the presentation steps: a screenful of tweens moved on, a level's
// characters posed for drawing, and a coin burst with confetti.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/anim/ParticleEffect.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/TweenManager.h"

namespace {

using namespace sluice;

// 40 panel items, each with a looping pop and a yoyo slide (80 tweens, more than a store page).
void BM_TweensStep(benchmark::State& state) {
    Log::setEcho(false);
    Application app;
    auto& tweens = app.addModule(std::make_unique<TweenManager>());
    Scene& scene = app.scenes().createScene("Bench");
    for (int i = 0; i < 40; ++i) {
        SceneObject* o = scene.addRoot(std::make_unique<SceneObject>("Item"));
        o->wakeTree();
        Tweens::scale(*o, 1.08f, 0.3f).setEase(Ease::inOutSine).setLoops(-1, LoopType::Yoyo);
        Tweens::moveLocal(*o, {176, 0}, 0.11f).setEase(Ease::outBack).setLoops(-1, LoopType::Restart);
    }
    for (auto _ : state) tweens.advance(1.0f / 60, 1.0f / 60);
    state.counters["tweens"] = static_cast<double>(tweens.count());
}
BENCHMARK(BM_TweensStep);

// A busy level: the hero, four goblins and the princess posed once each.
void BM_PoseCharacters(benchmark::State& state) {
    Log::setEcho(false);
    Application app;
    Scene& scene = app.scenes().createScene("Bench");
    std::vector<SkeletonAnimation*> cast;
    for (const char* name : {"hero", "goblin_a", "goblin_b", "goblin_c", "goblin_a", "princess"}) {
        SceneObject* o = scene.addRoot(std::make_unique<SceneObject>(name));
        o->wakeTree();
        auto* sa = o->addComponent<SkeletonAnimation>();
        sa->setSkeleton(name);
        sa->setAnimation(0, name[0] == 'g' ? "idle_run" : "run", true);
        cast.push_back(sa);
    }
    std::vector<PosedPart> parts;
    for (auto _ : state) {
        for (auto* sa : cast) {
            sa->advance(1.0f / 60);
            parts.clear();
            sa->pose(parts);
        }
        benchmark::DoNotOptimize(parts.data());
    }
    state.counters["parts"] = static_cast<double>(parts.size());
}
BENCHMARK(BM_PoseCharacters);

// The reward screen: ten coins flying to the counter while confetti falls, over its life.
void BM_RewardParticles(benchmark::State& state) {
    Log::setEcho(false);
    Application app;
    Scene& scene = app.scenes().createScene("Bench");
    SceneObject* counter = scene.addRoot(std::make_unique<SceneObject>("Counter"));
    counter->wakeTree();
    counter->setLocalPosition({4, 8});
    std::vector<ParticleEffect*> fx;
    for (auto kind : {ParticleEffect::Kind::CoinBurst, ParticleEffect::Kind::Confetti}) {
        SceneObject* o = scene.addRoot(std::make_unique<SceneObject>("Fx"));
        o->wakeTree();
        auto* e = o->addComponent<ParticleEffect>();
        e->setKind(kind);
        e->setTarget(counter);
        e->setLoop(true);
        e->play();
        fx.push_back(e);
    }
    for (auto _ : state)
        for (auto* e : fx) e->advance(1.0f / 60);
    state.counters["particles"] = static_cast<double>(fx[0]->particles().size() + fx[1]->particles().size());
}
BENCHMARK(BM_RewardParticles);

}  // namespace
