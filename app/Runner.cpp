#include "app/Runner.h"

#include <SDL.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <fstream>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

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
#include "platform/sdk/MainThreadQueue.h"
#include "platform/sdk/ServiceTimers.h"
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

// Empty when files can be made in the folder (made first if missing); else why not.
std::string dataFolderProblem(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return ec.message();
    std::string probe = (dir / ".sluice-write-XXXXXX").string();
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) return std::strerror(errno);
    ::close(fd);
    ::unlink(probe.c_str());
    return {};
}

void checkScreenshotPath(const std::filesystem::path& file) {
    // Opened to append, so a picture already there stays as it is until the run replaces it.
    const bool existed = std::filesystem::exists(file);
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) throw std::runtime_error("cannot write the screenshot " + file.string() + " (" + std::strerror(errno) + ")");
    ::close(fd);
    if (!existed) ::unlink(file.c_str());
}

// SIGINT and SIGTERM end the loop at the next frame, so the run quits as from the window: the
// store written, the log closed. A second one ends the process at once.
volatile std::sig_atomic_t g_stopSignal = 0;
struct sigaction g_oldInt {}, g_oldTerm {};

extern "C" void onStopSignal(int sig) {
    if (g_stopSignal != 0) {
        std::signal(sig, SIG_DFL);
        std::raise(sig);
        return;
    }
    g_stopSignal = sig;
}

void catchStopSignals() {
    g_stopSignal = 0;
    struct sigaction sa {};
    sa.sa_handler = onStopSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, &g_oldInt);
    sigaction(SIGTERM, &sa, &g_oldTerm);
}

void releaseStopSignals() {
    sigaction(SIGINT, &g_oldInt, nullptr);
    sigaction(SIGTERM, &g_oldTerm, nullptr);
}
}  // namespace

Runner::Runner(const Options& options) : options_(options) {
    Resources::setRoot(resources_);
    // SDL's own handlers turn the signals into window events, which a headless run never reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A picture that cannot be written should stop the run before it starts, not after it.
    if (options.screenshot) checkScreenshotPath(*options.screenshot);
    dataDir_ = options.dataDir ? std::filesystem::path(*options.dataDir) : defaultDataDir();
    const std::string unwritable = dataFolderProblem(dataDir_);
    if (!unwritable.empty()) {
        // Said once, where the player sees it; the game plays on from memory.
        std::fprintf(stderr, "sluice: the data folder %s cannot be written (%s); playing on with nothing saved\n",
                     dataDir_.c_str(), unwritable.c_str());
    } else {
        // The log goes to standard output as written, and to a file beside the store.
        auto logFile = std::make_shared<std::ofstream>(dataDir_ / "sluice.log", std::ios::trunc);
        Log::addSink([logFile](std::string_view line) {
            *logFile << line << '\n';
            logFile->flush();
        });
    }

    Random::seed(options.seed);
    Device::setNetworkReachable(!options.offline);
    if (options.today) Calendar::setOverride(options.today);
    Layers::ensureLoaded();
    Analytics::setDataDir(unwritable.empty() ? dataDir_ : std::filesystem::path());

    prefs_ = std::make_unique<Prefs>(dataDir_);
    Prefs::setInstance(prefs_.get());
    // Coins and tries for a newcomer, whichever scene the run starts in.
    ProjectFile::current().writeFirstRunValues(*prefs_);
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

    if (options.replay) setReplay(Replay::load(*options.replay));
    // Last: a constructor that throws runs no destructor to hand the signals back.
    catchStopSignals();
}

void Runner::setReplay(Replay replay) {
    replay_ = std::move(replay);
    replayDoneAt_.reset();
    restingSince_.reset();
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

Runner::~Runner() {
    releaseStopSignals();
    // The scenes go first, while the store is still there for what they write on the way out;
    // the rest (the log file, the fixed date, the network switch) goes with the context.
    app_.reset();
    prefs_.reset();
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

bool Runner::atRest() const {
    if (app_->waiting() || ServiceTimers::anyPending() || MainThreadQueue::pending() > 0) return false;
    if (auto* tweens = app_->module<TweenManager>(); tweens && tweens->endingCount() > 0) return false;
    if (auto* services = app_->module<ServicesModule>(); services && services->ads().fullScreenShowing()) return false;
    // The hero walking to his goal, water still running, coins still falling.
    if (auto* physics = app_->module<PhysicsWorld>()) {
        for (const b2Body* b = physics->box2d().GetBodyList(); b; b = b->GetNext())
            if (b->GetType() != b2_staticBody && b->IsAwake() && b->GetLinearVelocity().Length() > kAtRestSpeed) return false;
    }
    return true;
}

bool Runner::replayOver() {
    if (!replay_->finished()) return false;
    const double now = Time::unscaledTime();
    if (!replayDoneAt_) replayDoneAt_ = now;
    if (now - *replayDoneAt_ >= kReplayGiveUp) {
        Log::write("Replay: the game is still busy " + std::to_string(static_cast<int>(kReplayGiveUp)) +
                   " s after the last action; ending the run");
        return true;
    }
    if (!atRest()) {
        restingSince_.reset();
        return false;
    }
    if (!restingSince_) restingSince_ = now;
    if (now - *restingSince_ + 1e-4 < kReplayRest) return false;
    char at[32];
    std::snprintf(at, sizeof at, "%.1f", now);
    Log::write(std::string("Replay: done and the game at rest at ") + at + " s; the run ends");
    return true;
}

int Runner::loop() {
    using Clock = std::chrono::steady_clock;
    const float fixedFrame = 1.0f / 60.0f;
    auto last = Clock::now();
    const bool endsWithReplay = options_.headless && replay_ && !options_.seconds;
    for (;;) {
        if (g_stopSignal != 0) break;
        if (!options_.headless && renderer_->window().pollEvents()) break;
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
        if (endsWithReplay && replayOver()) break;
    }
    if (const int sig = g_stopSignal; sig != 0) {
        Log::write(std::string("Stopped by ") + (sig == SIGINT ? "SIGINT" : "SIGTERM"));
        return 128 + sig;
    }
    if (options_.profile) {
        // The memory figure counts every sprite the run asked for, however far the worker got.
        if (renderer_) {
            renderer_->settleSprites();
            profile_.noteTextures(renderer_->textureBytes());
        }
        std::printf("%s\n", profile_.line().c_str());
    }
    if (options_.screenshot) {
        if (!screenshot(*options_.screenshot)) {
            Log::write("Could not write the screenshot " + *options_.screenshot);
            return 1;
        }
        Log::write("Screenshot written to " + *options_.screenshot);
    }
    return 0;
}
