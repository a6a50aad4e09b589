// Every mission of resources/Missions that has a winning replay, played headless from it: the play
// scene with every module the program runs but the renderer (physics, game logic, tweens,
// animation, silent audio), 10 s of game time at 1/60 s a frame. Reports milliseconds per frame,
// the slowest frame, how many times faster than real time the game logic runs, and how much of a
// frame Box2D's own step takes (its profile of the last step, times the steps of the frame).
// To rank them: --benchmark_format=csv, sorted on ms_per_frame.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/anim/AnimationSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/data/DataLoader.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Random.h"
#include "platform/engine/Replay.h"
#include "platform/engine/Time.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/EventSystem.h"

namespace {

using namespace sluice;

constexpr int kFrames = 600;
constexpr float kFrame = 1 / 60.f;

struct Game {
    std::unique_ptr<Prefs> prefs;
    std::unique_ptr<Application> app;
    std::optional<Replay> replay;

    Game(int mission, const std::filesystem::path& dir) {
        Random::seed(1);
        Layers::ensureLoaded();
        prefs = std::make_unique<Prefs>(dir);
        Prefs::setInstance(prefs.get());
        prefs->setInt("SelectedMission", mission);
        prefs->setInt("TryCount", 3);
        prefs->setInt("CurrencyTokens", 200);
        app = std::make_unique<Application>();
        app->setPrefs(prefs.get());
        app->addModule(std::make_unique<EventSystem>());
        app->addModule(std::make_unique<PhysicsWorld>());
        app->addModule(std::make_unique<TweenManager>());
        app->addModule(std::make_unique<AnimationSystem>());
        app->addModule(std::make_unique<AudioSystem>(false));
        DataLoader::install(app->scenes());
        replay = Replay::load(std::string(SLUICE_RESOURCE_DIR) + "/replays/mission_" + std::to_string(mission) +
                              "_win.json");
        replay->setResolver([](const Replay::Point& p) -> std::optional<Vec2> {
            Camera* cam = Camera::main();
            if (!cam || p.kind != Replay::Point::Kind::World) return std::nullopt;
            return cam->worldToScreen(p.value);
        });
        app->scenes().loadSceneNow("Play_Scene");
    }
    ~Game() {
        app.reset();
        Prefs::setInstance(nullptr);
    }
    void frame() {
        replay->feed(Time::unscaledTime());
        app->frame(kFrame);
    }
};

void BM_MissionPlay(benchmark::State& state) {
    int mission = static_cast<int>(state.range(0));
    auto dir = std::filesystem::temp_directory_path() / ("sluice_mission_bench_" + std::to_string(::getpid()));
    Log::setEcho(false);
    double seconds = 0, cpuSeconds = 0, worst = 0, box2dMs = 0;
    long frames = 0;
    // The main thread's own time as well: on a busy machine the wall clock counts waiting too.
    auto threadSeconds = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
    };
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        auto game = std::make_unique<Game>(mission, dir);
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        double c0 = threadSeconds();
        PhysicsWorld& world = PhysicsWorld::current();
        long steps = world.steps();
        for (int f = 0; f < kFrames; ++f) {
            auto f0 = std::chrono::steady_clock::now();
            game->frame();
            worst = std::max(worst, std::chrono::duration<double>(std::chrono::steady_clock::now() - f0).count());
            if (world.steps() != steps) {
                box2dMs += world.box2d().GetProfile().step * static_cast<double>(world.steps() - steps);
                steps = world.steps();
            }
        }
        cpuSeconds += threadSeconds() - c0;
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        frames += kFrames;
        state.PauseTiming();
        game.reset();
        Log::clear();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(dir);
    double msPerFrame = seconds * 1000 / static_cast<double>(frames);
    state.counters["ms_per_frame"] = msPerFrame;
    state.counters["x_realtime"] = kFrame * 1000 / msPerFrame;
    state.counters["x_realtime_cpu"] = kFrame * static_cast<double>(frames) / cpuSeconds;
    state.counters["worst_frame_ms"] = worst * 1000;
    state.counters["box2d_ms_per_frame"] = box2dMs / static_cast<double>(frames);
}

// The missions there are ("Mission N.json"), in number order, that have a winning replay.
std::vector<int> missionsWithReplays() {
    namespace fs = std::filesystem;
    const fs::path root(SLUICE_RESOURCE_DIR);
    const std::regex name(R"(Mission ([0-9]+)\.json)");
    std::vector<int> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(root / "Missions", ec)) {
        std::smatch m;
        const std::string file = e.path().filename().string();
        if (!std::regex_match(file, m, name)) continue;
        int n = std::stoi(m[1]);
        if (fs::exists(root / "replays" / ("mission_" + std::to_string(n) + "_win.json"))) out.push_back(n);
    }
    std::sort(out.begin(), out.end());
    return out;
}

const bool registered = [] {
    const std::vector<int> missions = missionsWithReplays();
    if (missions.empty()) return false;
    auto* b = benchmark::RegisterBenchmark("BM_MissionPlay", BM_MissionPlay);
    for (int n : missions) b->Arg(n);
    b->Unit(benchmark::kMillisecond)->Iterations(3);
    return true;
}();

}  // namespace
