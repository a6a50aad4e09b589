#include "app/Runner.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include "platform/anim/AnimationSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/data/DataLoader.h"
#include "platform/data/ProjectFile.h"
#include "platform/engine/Device.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/ServicesModule.h"
#include "platform/sdk/ServicesSettings.h"
#include "platform/sdk/Toast.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

using namespace sluice;

namespace {
std::filesystem::path defaultDataDir() {
    char* p = SDL_GetPrefPath("Sluice", "Sluice");
    std::filesystem::path dir = p ? p : ".sluice";
    SDL_free(p);
    return dir;
}
}  // namespace

Runner::Runner(const Options& options) : options_(options) {
    dataDir_ = options.dataDir ? std::filesystem::path(*options.dataDir) : defaultDataDir();
    std::filesystem::create_directories(dataDir_);

    // The log goes to standard output as written, and to a file beside the store.
    auto logFile = std::make_shared<std::ofstream>(dataDir_ / "sluice.log", std::ios::trunc);
    logSink_ = Log::addSink([logFile](std::string_view line) {
        *logFile << line << '\n';
        logFile->flush();
    });

    Random::seed(options.seed);
    Device::setNetworkReachable(!options.offline);
    if (options.today) Calendar::setOverride(options.today);
    Layers::ensureLoaded();
    Analytics::setDataDir(dataDir_);

    prefs_ = std::make_unique<Prefs>(dataDir_);
    Prefs::setInstance(prefs_.get());
    if (options.mission) prefs_->setInt("SelectedMission", *options.mission);

    app_ = std::make_unique<Application>();
    app_->setPrefs(prefs_.get());
    // The phone services' overlays sit above the UI, so they see the pointer before it.
    app_->addModule(std::make_unique<ServicesModule>(ServicesSettings::load(Resources::root(), dataDir_)));
    app_->addModule(std::make_unique<EventSystem>());
    app_->addModule(std::make_unique<PhysicsWorld>());
    app_->addModule(std::make_unique<TweenManager>());
    app_->addModule(std::make_unique<AnimationSystem>());
    app_->addModule(std::make_unique<AudioSystem>(!options.headless));
    Renderer::Options ro;
    ro.headless = options.headless;
    ro.debugPhysics = options.debugPhysics;
    // Headless runs draw only the frame a screenshot asks for: replays go many times faster.
    ro.drawEveryFrame = !options.headless || options.profile;
    ro.asyncSprites = true;
    renderer_ = &app_->addModule(std::make_unique<Renderer>(ro));
    if (!options.headless) Device::setUrlOpener([](const std::string& url) { SDL_OpenURL(url.c_str()); });

    DataLoader::install(app_->scenes());

    if (options.replay) {
        replay_ = Replay::load(*options.replay);
        replay_->setResolver([](const Replay::Point& p) -> std::optional<Vec2> {
            Camera* cam = Camera::main();
            if (p.kind == Replay::Point::Kind::World) {
                if (!cam) return std::nullopt;
                return cam->worldToScreen(p.value);
            }
            SceneObject* o = Application::current().scenes().findObject(p.object);
            if (!o) return std::nullopt;
            if (auto* rt = o->getComponent<RectTransform>()) {
                // The middle of the rect as drawn, also when it is turned or scaled.
                auto c = rt->screenRect().corners;
                return (c[0] + c[2]) * 0.5f;
            }
            if (!cam) return std::nullopt;
            return cam->worldToScreen(o->position());
        });
    }
}

Runner::~Runner() {
    app_.reset();
    Prefs::setInstance(nullptr);
    prefs_.reset();
    Log::removeSink(logSink_);
    if (options_.today) Calendar::setOverride(std::nullopt);
}

std::string Runner::firstScene() const {
    if (options_.scene) return *options_.scene;
    if (options_.mission) return "Play_Scene";
    return ProjectFile::current().startScene();
}

void Runner::start() { app_->scenes().loadSceneNow(firstScene()); }

void Runner::feedReplay() {
    if (replay_) replay_->feed(Time::unscaledTime());
}

void Runner::frame(float seconds) {
    feedReplay();
    auto started = std::chrono::steady_clock::now();
    app_->frame(seconds);
    if (options_.profile)
        profile_.record(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count(),
                        renderer_->textureBytes());
}

bool Runner::screenshot(const std::filesystem::path& file) {
    if (!renderer_) return false;
    return renderer_->screenshot(file);
}

int Runner::loop() {
    using Clock = std::chrono::steady_clock;
    const float fixedFrame = 1.0f / 60.0f;
    auto last = Clock::now();
    for (;;) {
        if (!options_.headless && renderer_->pollEvents()) break;
        float dt = fixedFrame;
        if (!options_.headless) {
            // Pace the window to the target frame rate; headless runs at a fixed 1/60 s.
            int fps = Time::targetFrameRate() > 0 ? Time::targetFrameRate() : 60;
            auto frameTime = std::chrono::duration<double>(1.0 / fps);
            auto now = Clock::now();
            if (now - last < frameTime) std::this_thread::sleep_for(frameTime - (now - last));
            now = Clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        frame(dt);
        if (options_.seconds && Time::unscaledTime() + 1e-4f >= *options_.seconds) break;
    }
    if (options_.profile) std::printf("%s\n", profile_.line().c_str());
    if (options_.screenshot) {
        if (!screenshot(*options_.screenshot)) {
            Log::write("Could not write the screenshot " + *options_.screenshot);
            return 1;
        }
        Log::write("Screenshot written to " + *options_.screenshot);
    }
    return 0;
}
