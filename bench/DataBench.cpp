// How long a burst of drops takes to make: a 3-object template with five components, 600 copies,
// as the game makes them in one frame. Build = the loader's detached copies; Instantiate = copies
// placed in a scene and woken.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/data/DataLoader.h"
#include "platform/data/TemplateAsset.h"
#include "platform/engine/Application.h"
#include "platform/engine/Describe.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"

using namespace sluice;
namespace fs = std::filesystem;

namespace {

class BenchBody final : public Component {
    SLUICE_COMPONENT(BenchBody)
public:
    float mass = 1;
    float drag = 0;
    Vec2 drift;
    bool sleeping = false;
};
SLUICE_DESCRIBE(BenchBody) {
    d.field("mass", &BenchBody::mass);
    d.field("drag", &BenchBody::drag);
    d.field("drift", &BenchBody::drift);
    d.field("sleeping", &BenchBody::sleeping);
}

class BenchLook final : public Component {
    SLUICE_COMPONENT(BenchLook)
public:
    SpriteRef sprite;
    Color tint;
    int order = 0;
};
SLUICE_DESCRIBE(BenchLook) {
    d.field("sprite", &BenchLook::sprite);
    d.field("tint", &BenchLook::tint);
    d.field("order", &BenchLook::order);
}

class BenchLink final : public Component {
    SLUICE_COMPONENT(BenchLink)
public:
    Ref<SceneObject> splash;
    Ref<BenchLook> look;
    std::string kind;
};
SLUICE_DESCRIBE(BenchLink) {
    d.field("splash", &BenchLink::splash);
    d.field("look", &BenchLink::look);
    d.field("kind", &BenchLink::kind);
}

constexpr int kCopies = 600;

// The drop template, read from a resource folder of its own. The folder lives only while the
// template loads: the game's resource folder is pointed back and the folder removed at once, so
// the benchmarks after these find the game's scenes and /tmp keeps nothing.
struct DropFiles {
    TemplateRef drop;
    DropFiles() {
        std::string dir = (fs::temp_directory_path() / "sluice_bench_XXXXXX").string();
        if (!mkdtemp(dir.data())) throw std::runtime_error("no temporary folder for the drop benchmark");
        const fs::path base = dir;
        const fs::path gameRoot = Resources::root();
        struct Restore {
            fs::path base, root;
            ~Restore() {
                Resources::setRoot(root);
                std::error_code ec;
                fs::remove_all(base, ec);
            }
        } restore{base, gameRoot};
        fs::path root = base / "resources";
        fs::create_directories(root / "Templates");
        fs::create_directories(root / "sprites");
        fs::copy_file(fs::path(SLUICE_RESOURCE_DIR) / "project.json", root / "project.json");
        std::ofstream(root / "sprites" / "drop.svg") << "<svg/>";
        std::ofstream(root / "Templates" / "Drop.json") << R"({"root": {
          "name": "Drop", "tag": "Water", "layer": "Drop",
          "components": [
            {"type": "BenchBody", "mass": 0.2, "drag": 0.1, "drift": [0, -1]},
            {"type": "BenchLink", "splash": "Splash", "look": "Look", "kind": "water"}
          ],
          "children": [
            {"name": "Look", "z": 1, "components": [{"type": "BenchLook", "sprite": "drop", "tint": "#3080ffcc", "order": 2}]},
            {"name": "Splash", "active": false, "components": [{"type": "BenchBody", "mass": 0.05}, {"type": "BenchLook", "sprite": "drop"}]}
          ]}})";
        Resources::setRoot(root);
        drop = DataLoader::loadTemplate("Templates/Drop");
    }
};

DropFiles& files() {
    static DropFiles f;
    return f;
}

void BM_BuildDrops(benchmark::State& state) {
    const TemplateAsset& asset = *files().drop.asset;
    std::vector<std::unique_ptr<SceneObject>> copies;
    copies.reserve(kCopies);
    for (auto _ : state) {
        for (int i = 0; i < kCopies; ++i) copies.push_back(DataLoader::build(asset));
        benchmark::DoNotOptimize(copies.data());
        state.PauseTiming();
        copies.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kCopies);
}
BENCHMARK(BM_BuildDrops)->Unit(benchmark::kMicrosecond);

void BM_InstantiateDrops(benchmark::State& state) {
    TemplateRef drop = files().drop;
    Application app;
    DataLoader::install(app.scenes());
    for (auto _ : state) {
        state.PauseTiming();
        Scene& scene = app.scenes().createScene("Bench");
        SceneObject* pool = scene.addRoot(std::make_unique<SceneObject>("Pool"));
        state.ResumeTiming();
        for (int i = 0; i < kCopies; ++i) benchmark::DoNotOptimize(Resources::instantiate(drop, pool));
    }
    state.SetItemsProcessed(state.iterations() * kCopies);
}
BENCHMARK(BM_InstantiateDrops)->Unit(benchmark::kMicrosecond);

}  // namespace

// Weak, so that a bench file that brings its own main (or a shared one) wins without a clash.
__attribute__((weak)) int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
