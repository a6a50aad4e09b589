// Frame time of drawing the heaviest scene the game shows: two pools of 300 drops (water and
// lava), three characters, tiled walls and floor over a full-screen backdrop and environment, and
// a full UI of about 40 images and 15 texts with a dim panel under a popup, the cover halfway
// through its fade and the banner ad, at 1080 x 1920. Then every mission as the program plays it with
// --profile, from its first frame to a while after its outcome panel opens: every mission found.
#include "ScriptsContainer/Game_App_Controller.h"
#include "app/FrameProfile.h"
#include "app/Runner.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/LiquidDrop.h"
#include "platform/render/OverlayPainter.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/Text.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <ctime>
#include <unistd.h>
#include <memory>
#include <string>
#include <vector>

using namespace sluice;

namespace {

// The scene takes ownership and the caller gets a borrowed pointer for adding components. Nothing
// is woken here; the two build functions do that once their trees are complete.
SceneObject* add(Scene& s, const char* name, Vec2 at = {}) {
    auto o = std::make_unique<SceneObject>(name);
    o->setLocalPosition(at);
    return s.addRoot(std::move(o));
}

// Both anchors sit on the same point, so the size delta is the element's whole size and does not
// depend on the parent's. Elements anchored to the top edge take a negative y to come down into
// view, those on the bottom edge a positive one.
SceneObject* element(SceneObject* parent, const char* name, Vec2 anchor, Vec2 pos, Vec2 size) {
    SceneObject* o = parent->adoptChild(std::make_unique<SceneObject>(name));
    auto* rt = o->addComponent<RectTransform>();
    rt->setAnchorMin(anchor);
    rt->setAnchorMax(anchor);
    rt->setAnchoredPosition(pos);
    rt->setSizeDelta(size);
    return o;
}

// The sprite's name doubles as the object's name. The returned component is borrowed, for callers
// that go on to set a type, border or colour.
Image* image(SceneObject* parent, const char* sprite, Vec2 anchor, Vec2 pos, Vec2 size) {
    auto* img = element(parent, sprite, anchor, pos, size)->addComponent<Image>();
    img->setSprite({sprite});
    return img;
}

// `outline` also decides the weight: outlined text is bold with a dark brown edge, the rest is
// plain.
Text* text(SceneObject* parent, const std::string& words, Vec2 anchor, Vec2 pos, Vec2 size, int px, bool outline) {
    auto* t = element(parent, "Text", anchor, pos, size)->addComponent<Text>();
    t->setText(words);
    t->setFontSize(px);
    t->setBold(outline);
    if (outline) t->setOutline(Color::rgb(60, 30, 10));
    return t;
}

// Stacks drops in rows of 16 from the bottom left, so 300 drops make 18 full rows and one of 12.
// Odd rows shift right by one radius and rows rise 1.75 radii, less than a diameter, so each row
// nests in the gaps of the one below.
void pool(Scene& s, LiquidStyle style, Vec2 bottomLeft, int count, float r) {
    for (int i = 0; i < count; ++i) {
        int row = i / 16, col = i % 16;
        // With r = 0.13, drop 17 is row 1, column 1: x is 0.26 + 0.13 = 0.39 from the corner, give
        // or take 0.026 of jitter, and y is 0.2275.
        Vec2 at = bottomLeft + Vec2{col * 2 * r + (row % 2) * r + Random::range(-0.2f, 0.2f) * r, row * 1.75f * r};
        auto* d = add(s, "Drop", at)->addComponent<LiquidDrop>();
        d->style = style;
        d->radius = r;
    }
}

void buildHeavyScene(Application& app) {
    // The fixed seed gives the drops the same jitter on every build, so times from different runs
    // and renderers are for the same picture.
    Random::seed(7);
    Scene& s = app.scenes().createScene("Heavy");
    add(s, "Main Camera")->addComponent<Camera>()->backgroundColor = Color::rgb(43, 58, 85);

    // The sorting order layers the world: backdrop and environment at -10 and -9, walls and floors
    // at 0, chest and coins at 1, the pin at 2, and the characters further down at 3.
    auto world = [&](const char* name, const char* sprite, Vec2 at, Vec2 size, bool tiled, int order) {
        auto* sr = add(s, name, at)->addComponent<SpriteRenderer>();
        sr->setSprite({sprite});
        sr->setSize(size);
        sr->setSortingOrder(order);
        if (tiled) sr->setDrawMode(SpriteRenderer::DrawMode::Tiled);
    };
    // 10.8 by 19.2 units matches the 1080 x 1920 frame at 100 pixels to the unit.
    world("Backdrop", "backdrop_1", {0, 0}, {10.8f, 19.2f}, false, -10);
    world("Environment", "env_1", {0, 0}, {10.8f, 19.2f}, false, -9);
    world("Floor", "floor_stone", {0, -8}, {10, 1}, true, 0);
    world("Left Wall", "wall_stone", {-4.9f, -2}, {0.8f, 12}, true, 0);
    world("Right Wall", "wall_stone", {4.9f, -2}, {0.8f, 12}, true, 0);
    world("Shelf", "floor_wood", {-1.5f, -2}, {4, 0.4f}, true, 0);
    world("Divider", "wall_brick", {0, -5.5f}, {0.5f, 4}, true, 0);
    world("Pin", "pin_shaft", {1.5f, -1}, {3, 0.25f}, false, 2);
    world("Chest", "chest", {3.4f, 3.2f}, {1.2f, 1}, false, 1);
    for (int i = 0; i < 6; ++i) world("Coin", "coin_gold", {-3 + i * 0.5f, 1.2f}, {0.4f, 0.4f}, false, 1);

    // Before jitter, the water's centres span x = -4.3 to -0.27 (15 columns of 0.26 plus the odd
    // row's 0.13) and the lava's 0.5 to 4.53, so the two bodies lie on either side of the divider
    // at x = 0.
    pool(s, LiquidStyle::Water, {-4.3f, -7.4f}, 300, 0.13f);
    pool(s, LiquidStyle::Lava, {0.5f, -7.4f}, 300, 0.13f);

    const char* rigs[] = {"hero", "goblin_a", "princess"};
    // The characters stand at x = -3, 0 and 3; the middle one attacks while the others run, so
    // each frame has new poses to draw.
    for (int i = 0; i < 3; ++i) {
        SceneObject* o = add(s, rigs[i], {-3 + 3.0f * i, 3});
        auto* sa = o->addComponent<SkeletonAnimation>();
        sa->setSkeleton(rigs[i]);
        sa->setAnimation(0, i == 1 ? "attack" : "run", true);
        sa->setSize(1.6f);
        sa->setSortingOrder(3);
    }

    // The play screen's UI: a top bar, a bottom bar of buttons, a level strip and a popup.
    SceneObject* canvas = add(s, "Canvas");
    canvas->addComponent<Canvas>();
    const Vec2 top{0.5f, 1}, bottom{0.5f, 0}, mid{0.5f, 0.5f};
    image(canvas, "panel_small", top, {0, -90}, {1040, 160})->setImageType(Image::Type::Sliced);
    // The last child is the panel added just above, so this has to stay ahead of the next image
    // put on the canvas.
    canvas->children().back()->getComponent<Image>()->setSliceBorder(40);
    image(canvas, "icon_coin", top, {-420, -90}, {90, 90});
    text(canvas, "12 480", top, {-270, -90}, {220, 80}, 52, true);
    image(canvas, "icon_settings", top, {440, -90}, {100, 100});
    image(canvas, "icon_pause", top, {320, -90}, {100, 100});
    text(canvas, "Level 27", top, {40, -90}, {420, 90}, 64, true);
    // Six coins and then four locks, 90 apart from -405 to 405, which centres the strip.
    for (int i = 0; i < 10; ++i) image(canvas, i < 6 ? "icon_level_coin" : "icon_lock", top, {-405 + i * 90.f, -230}, {70, 70});
    image(canvas, "progress_bar_bg", top, {0, -320}, {720, 56});
    Image* progress = image(canvas, "progress_bar_fill", top, {0, -320}, {700, 40});
    // A filled image draws only part of itself; 0.6 agrees with the "60%" label laid over it.
    progress->setImageType(Image::Type::Filled);
    progress->setFillAmount(0.6f);
    text(canvas, "60%", top, {0, -320}, {200, 50}, 36, false);
    const char* buttons[] = {"button_green", "button_blue", "button_orange", "button_red"};
    const char* icons[] = {"icon_retry", "icon_hint_hand", "icon_video", "icon_store"};
    const char* labels[] = {"Retry", "Hint", "Skip", "Store"};
    // Button centres run -390, -130, 130, 390. Each icon sits 40 to the left of its button's
    // centre and each label 30 to the right, so one button costs a sliced image, a plain image and
    // an outlined text.
    for (int i = 0; i < 4; ++i) {
        Image* b = image(canvas, buttons[i], bottom, {-390 + i * 260.f, 120}, {230, 130});
        b->setImageType(Image::Type::Sliced);
        b->setSliceBorder(40);
        image(canvas, icons[i], bottom, {-430 + i * 260.f, 125}, {70, 70});
        text(canvas, labels[i], bottom, {-360 + i * 260.f, 120}, {140, 60}, 40, true);
    }
    // The dim panel behind the popup, as the pause, success and failure panels have.
    auto fullScreen = [&](const char* name, Color c) {
        SceneObject* o = canvas->adoptChild(std::make_unique<SceneObject>(name));
        auto* rt = o->addComponent<RectTransform>();
        // Anchors on opposite corners with a zero size delta stretch the image over the whole
        // canvas, whatever its size.
        rt->setAnchorMin({0, 0});
        rt->setAnchorMax({1, 1});
        rt->setSizeDelta({0, 0});
        auto* img = o->addComponent<Image>();
        img->setSprite({"white"});
        img->setColor(c);
    };
    // Added after the bars and before the popup, so that it darkens the former and lies under the
    // latter.
    fullScreen("Dim Panel", {0, 0, 0, 0.75f});
    // The popup's children are anchored to the popup and not to the screen: {0.5f, 1} is the
    // middle of its top edge, where the ribbon and title sit.
    SceneObject* popup = element(canvas, "Popup", mid, {0, 250}, {860, 1000});
    popup->addComponent<Image>()->setSprite({"panel"});
    image(popup, "ribbon", {0.5f, 1}, {0, -20}, {760, 160});
    text(popup, "Well done!", {0.5f, 1}, {0, -20}, {700, 120}, 72, true);
    image(popup, "light_rays", mid, {0, 120}, {600, 600})->setColor({1, 1, 1, 0.5f});
    image(popup, "chest_open", mid, {0, 120}, {320, 260});
    for (int i = 0; i < 3; ++i) image(popup, "coin_stack", mid, {-220 + i * 220.f, -170}, {120, 100});
    // Gives "+50", "+100" and "+150", each 80 below its coin stack.
    for (int i = 0; i < 3; ++i) text(popup, std::string("+").append(std::to_string(50 * (i + 1))), mid, {-220 + i * 220.f, -250}, {180, 60}, 44, true);
    text(popup, "You saved the princess and found the chest of the old king.", mid, {0, -340}, {740, 120}, 34, false);
    Image* claim = image(popup, "button_green", {0.5f, 0}, {-190, 90}, {320, 130});
    claim->setImageType(Image::Type::Sliced);
    claim->setSliceBorder(40);
    Image* next = image(popup, "button_orange", {0.5f, 0}, {190, 90}, {320, 130});
    next->setImageType(Image::Type::Sliced);
    next->setSliceBorder(40);
    text(popup, "Claim x3", {0.5f, 0}, {-160, 90}, {200, 70}, 40, true);
    text(popup, "Next", {0.5f, 0}, {190, 90}, {200, 70}, 40, true);
    image(popup, "icon_video", {0.5f, 0}, {-300, 95}, {70, 60});
    image(popup, "icon_close", {1, 1}, {-40, -40}, {90, 90});
    image(canvas, "icon_swipe_arrow", mid, {0, -700}, {200, 120});
    image(canvas, "icon_hint_hand", mid, {60, -760}, {120, 140});
    // The cover halfway through its fade as a mission starts.
    fullScreen("Cover", {0, 0, 0, 0.5f});

    // Waking comes last, when every object has its parent, components and settings, so no
    // component starts on a half-built tree.
    for (auto& r : s.roots()) r->wakeTree();
}

// Only the two pools: what the liquid bodies cost by themselves.
void buildPools(Application& app) {
    // The seed and the pool calls match the heavy scene's. Rig still lays the banner over this
    // scene, so these times include it.
    Random::seed(7);
    Scene& s = app.scenes().createScene("Pools");
    add(s, "Main Camera")->addComponent<Camera>();
    pool(s, LiquidStyle::Water, {-4.3f, -7.4f}, 300, 0.13f);
    pool(s, LiquidStyle::Lava, {0.5f, -7.4f}, 300, 0.13f);
    for (auto& r : s.roots()) r->wakeTree();
}

// One application with its renderer and scene, ready to draw. The renderer is declared after the
// application and is therefore destroyed first, while the application still exists.
struct Rig {
    Application app;
    std::unique_ptr<Renderer> renderer;
    // `build` runs after the modules and the renderer are in place. A failure in any step leaves
    // as an exception, which heavyScene turns into a skipped benchmark.
    explicit Rig(bool headless, void (*build)(Application&) = buildHeavyScene) {
        Log::setEcho(false);
        Time::reset();
        app.addModule(std::make_unique<EventSystem>());
        // This module is what moves the skeletons on in each app.frame(); without it every
        // measured frame would show the same pose.
        app.addModule(std::make_unique<AnimationSystem>());
        // A window on the offscreen driver unless another is asked for (x11 under xvfb-run).
        if (!headless) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        Renderer::Options o;
        o.headless = headless;
        renderer = std::make_unique<Renderer>(o);
        build(app);
        // The banner ad along the bottom, as the stand-in ads draw it.
        renderer->overlays().add("banner", [](const OverlayPainter& p) {
            // Overlay boxes are measured from the top of the window, unlike the UI positions
            // above: at a height of 1920 the strip starts at 1770.
            OverlayPainter::Box strip{0, Window::kHeight - 150.0f, static_cast<float>(Window::kWidth), 150};
            p.fill(strip, Color::rgb(250, 250, 250));
            p.frame(strip, Color::rgb(255, 200, 0), 6);
            p.label(strip, "TEST AD  -  banner", 44, Color::rgb(30, 30, 30), true);
        });
    }
    // Waits until the drawing is really done (the window's renderer queues it).
    void finish() {
        if (renderer->headless()) return;
        Uint32 px;
        SDL_Rect one{0, 0, 1, 1};
        // Reading back a single pixel makes SDL carry out everything queued before it. The pixel
        // itself is dropped; the 4 is the row length in bytes of one ARGB pixel. Without this the
        // timer would stop with drawing still pending.
        SDL_RenderReadPixels(renderer->sdl(), &one, SDL_PIXELFORMAT_ARGB8888, &px, 4);
    }
};

// Shared body of the scene benchmarks: build a rig, warm it up, then time only the drawing. The
// library may call it several times while it looks for an iteration count, and each call starts
// from a fresh rig.
void heavyScene(benchmark::State& state, bool headless, bool present = false, void (*build)(Application&) = buildHeavyScene) {
    std::unique_ptr<Rig> rig;
    try {
        // Held by pointer so that it can be made inside the try block and still outlive it.
        rig = std::make_unique<Rig>(headless, build);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    // Warm the sprite and text caches as a running game would have them.
    for (int i = 0; i < 3; ++i) {
        rig->app.frame(1 / 60.f);
        rig->renderer->drawFrame();
        rig->finish();
    }
    for (auto _ : state) {
        // The update is kept out of the measured time. Its step is a fixed 1/60 s, so the
        // animation advances equally per iteration however slow the drawing is.
        state.PauseTiming();
        rig->app.frame(1 / 60.f);  // characters move on, ripples and glow too
        state.ResumeTiming();
        if (present) rig->renderer->render();  // and the scaled copy into the window
        else rig->renderer->drawFrame();
        rig->finish();
    }
    state.counters["textures_MB"] = static_cast<double>(rig->renderer->textureBytes()) / (1 << 20);
}

// The variants differ in one thing at a time: headless against window compares the renderers, and
// window against presented adds the copy to the window.
void BM_HeavySceneHeadless(benchmark::State& state) { heavyScene(state, true); }
void BM_HeavySceneWindowRenderer(benchmark::State& state) { heavyScene(state, false); }
void BM_HeavySceneWindowPresented(benchmark::State& state) { heavyScene(state, false, true); }
void BM_Liquids600Headless(benchmark::State& state) { heavyScene(state, true, false, buildPools); }
void BM_Liquids600WindowRenderer(benchmark::State& state) { heavyScene(state, false, false, buildPools); }

// Mission `n` from its winning replay, headless, every frame drawn: the worst frame (loading,
// sprites made, panels opening) and the mean drawn frame, over the mission and 3 s past its outcome.
void BM_MissionDrawn(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    // The process id keeps two runs at the same time from sharing, or deleting, each other's saved
    // data.
    auto dir = std::filesystem::temp_directory_path() / ("sluice_render_bench_" + std::to_string(::getpid()));
    Log::setEcho(false);
    // Wall time, and the main thread's own time (what the frame costs when the machine is busy).
    FrameProfile frames, draws, cpu;
    // Counts only the calling thread's processor time, in milliseconds: 2 s and 500,000,000 ns
    // give 2500.
    auto threadMs = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
    };
    bool decided = false;
    for (auto _ : state) {
        // Starts from an empty data folder, so progress saved by an earlier mission or run cannot
        // change what is played.
        std::filesystem::remove_all(dir);
        Options o;
        o.headless = o.profile = true;
        o.mission = n;
        o.replay = std::string(SLUICE_RESOURCE_DIR) + "/replays/mission_" + std::to_string(n) + "_win.json";
        o.dataDir = dir.string();
        Runner r(o);
        // Written between making the Runner and start(), so the values are there when the game
        // starts up.
        r.prefs().setInt("TryCount", 3);
        r.prefs().setInt("CurrencyTokens", 200);
        r.start();
        auto* renderer = Renderer::current();
        float decidedAt = -1;
        // Counts game time, not real time: at most 25 s, about 1500 frames. An outcome at 10 s
        // ends the loop near 13 s; one at 24 s is cut off at 25 s.
        for (float t = 0; t < 25 && (decidedAt < 0 || t - decidedAt < 3); t += 1 / 60.f) {
            auto t0 = std::chrono::steady_clock::now();
            double c0 = threadMs();
            r.frame(1 / 60.f);
            // Processor time is taken first, so the bookkeeping below is not charged to the frame.
            // Only `frames` is given the texture size; the other two profiles pass 0.
            cpu.record(threadMs() - c0, 0);
            frames.record(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count(),
                          renderer->textureBytes());
            draws.record(renderer->lastDrawMs(), 0);
            auto* game = Game_App_Controller::instance;
            // Either flag counts as an outcome, and only the first moment is kept, since a later
            // overwrite would keep pushing the end of the loop back. The controller is checked
            // because there may be none yet.
            if (decidedAt < 0 && game && (game->missionSuccessful || game->missionFinished)) decidedAt = t;
        }
        decided = decidedAt >= 0;
        Log::clear();
    }
    std::filesystem::remove_all(dir);
    // A run that hit the time limit undecided is reported as an error, so its figures don't pass
    // for those of a completed mission.
    if (!decided) state.SkipWithError("the replay reached no outcome");
    // The maximum stands beside the mean because a single slow frame, as when a panel opens,
    // hardly moves an average over hundreds.
    state.counters["frames"] = static_cast<double>(frames.frames());
    state.counters["draw_mean_ms"] = draws.mean();
    state.counters["draw_p95_ms"] = draws.p95();
    state.counters["frame_mean_ms"] = frames.mean();
    state.counters["frame_max_ms"] = frames.max();
    state.counters["textures_MB"] = frames.peakTextureMB();
    state.counters["cpu_mean_ms"] = cpu.mean();
    state.counters["cpu_max_ms"] = cpu.max();
}

}  // namespace

// Wall time: the window's renderer may draw on other threads.
BENCHMARK(BM_HeavySceneHeadless)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_HeavySceneWindowRenderer)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_HeavySceneWindowPresented)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_Liquids600Headless)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_Liquids600WindowRenderer)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
// Every mission there is ("Mission N.json"), in order; --benchmark_filter picks some.
[[maybe_unused]] const int kMissionsRegistered = [] {
    // This runs during static initialisation, before main, so the missions are registered by the
    // time the library applies its filter. The constant exists only to trigger it.
    std::vector<int> missions;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty list; an exception here,
    // before main, would end the program.
    for (const auto& f : std::filesystem::directory_iterator(std::filesystem::path(SLUICE_RESOURCE_DIR) / "Missions", ec)) {
        const std::string name = f.path().filename().string();
        int n = 0;
        // sscanf reports 1 as soon as the number is read, whatever follows it. Rebuilding the name
        // and comparing rejects "Mission 7.json.bak" and "Mission 07.json".
        if (std::sscanf(name.c_str(), "Mission %d.json", &n) == 1 && name == "Mission " + std::to_string(n) + ".json") missions.push_back(n);
    }
    // Directory order is unspecified; sorting the numbers puts 2 before 10, which sorting names
    // would not.
    std::sort(missions.begin(), missions.end());
    for (int n : missions)
        benchmark::RegisterBenchmark("BM_MissionDrawn", BM_MissionDrawn)->Arg(n)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
    return static_cast<int>(missions.size());
}();
