#include "platform/render/Renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "platform/anim/ParticleEffect.h"
#include "platform/engine/Application.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Painter.h"
#include "platform/render/PhysicsDebugView.h"
#include "platform/render/Sprites.h"
#include "platform/render/TextCache.h"
#include "platform/render/UiPainter.h"
#include "platform/render/WindowFit.h"
#include "platform/render/WorldPainter.h"
#include "platform/sdk/Toast.h"
#include "platform/ui/EventSystem.h"

namespace sluice {
namespace {
Renderer* g_current = nullptr;

constexpr float kDefaultSize = 9.6f;
const Color kDefaultBackground = Color::rgb(49, 77, 121);
// The toast fades out over its last moments.
constexpr float kToastFade = 0.3f;

WorldView viewOf(const Camera* cam) {
    if (!cam) return {{0, 0}, Input::kScreenHeight * 0.5f / kDefaultSize};
    return {cam->object().position(), cam->pixelsPerUnit()};
}

Vec2 defaultWorldToScreen(Vec2 w) { return Camera::worldToScreen(w, {0, 0}, kDefaultSize); }
Vec2 defaultScreenToWorld(Vec2 p) {
    float ppu = Input::kScreenHeight * 0.5f / kDefaultSize;
    return {(p.x - Input::kScreenWidth * 0.5f) / ppu, -(p.y - Input::kScreenHeight * 0.5f) / ppu};
}
}  // namespace

Renderer* Renderer::current() { return g_current; }

Renderer::Renderer(Options options) : options_(std::move(options)), debugPhysics_(options_.debugPhysics) {
    if (options_.headless && !SDL_WasInit(SDL_INIT_VIDEO)) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Fingers arrive as fingers; the mouse must not pretend to be one.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("Renderer: SDL video did not start: ") + SDL_GetError());
    videoStarted_ = true;

    if (options_.headless) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
    } else {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        // The first window fits the desktop (coin bar and banner on screen), shrunk if need be.
        SDL_Rect usable{0, 0, options_.windowWidth, options_.windowHeight + WindowFit::kTitleBar};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
        SDL_Rect at = WindowFit::firstWindow(usable, options_.windowWidth, options_.windowHeight);
        window_ = SDL_CreateWindow(options_.title.c_str(), at.x, at.y, at.w, at.h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (window_) {
            // No vsync: the application paces the frames.
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
            if (!renderer_) {
                Log::write(std::string("Renderer: no accelerated renderer (") + SDL_GetError() + "), drawing in software");
                renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
            }
        }
    }
    if (!renderer_) {
        std::string why = SDL_GetError();
        if (window_) SDL_DestroyWindow(window_);
        if (surface_) SDL_FreeSurface(surface_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("Renderer: could not make a renderer: " + why);
    }
    if (!options_.headless) createTarget();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

    painter_ = std::make_unique<Painter>(renderer_);
    // The headless screen is 32-bit ARGB, drawn straight into by the software renderer.
    if (surface_) painter_->setScreen(surface_);
    sprites_ = std::make_unique<Sprites>(renderer_);
    sprites_->setAsync(options_.asyncSprites);
    texts_ = std::make_unique<TextCache>(renderer_);
    world_ = std::make_unique<WorldPainter>(*painter_, *sprites_);
    ui_ = std::make_unique<UiPainter>(*painter_, *sprites_, *texts_, *world_);
    debugView_ = std::make_unique<PhysicsDebugView>(*painter_);

    // Coins flying from the world to a counter cross between the two through the camera.
    ParticleEffect::setScreenMapping(
        [](Vec2 w) { return Camera::main() ? Camera::main()->worldToScreen(w) : defaultWorldToScreen(w); },
        [](Vec2 p) { return Camera::main() ? Camera::main()->screenToWorld(p) : defaultScreenToWorld(p); });

    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    Log::write(std::string("Renderer: ") + (options_.headless ? "headless, " : "window, ") + (info.name ? info.name : "?"));
    previous_ = g_current;
    g_current = this;
}

Renderer::~Renderer() {
    if (g_current == this) g_current = previous_;
    ParticleEffect::setScreenMapping(defaultWorldToScreen, defaultScreenToWorld);
    debugView_.reset();
    ui_.reset();
    world_.reset();
    texts_.reset();
    sprites_.reset();
    painter_.reset();
    if (target_) SDL_DestroyTexture(target_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (surface_) SDL_FreeSurface(surface_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Renderer::createTarget() {
    if (target_) SDL_DestroyTexture(target_);
    target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kWidth, kHeight);
    if (!target_) throw std::runtime_error(std::string("Renderer: no render target: ") + SDL_GetError());
    SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(target_, SDL_ScaleModeLinear);
}

void Renderer::render() {
    if (options_.headless && !options_.drawEveryFrame) return;
    drawFrame();
    present();
}

void Renderer::drawFrame() {
    auto started = std::chrono::steady_clock::now();
    if (target_) SDL_SetRenderTarget(renderer_, target_);
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

    const Camera* cam = Camera::main();
    WorldView view = viewOf(cam);
    const SceneManager* scenes = Application::exists() ? &Application::current().scenes() : nullptr;
    sprites_->pump();
    if (scenes && sprites_->async()) {
        // A scene came in: its sprites are made on the worker while the cover hides it. Going
        // through its objects takes a few milliseconds a frame.
        if (scenes->loadCount() != warmedLoad_) {
            warmedLoad_ = scenes->loadCount();
            warmWalk_.clear();
            for (Scene* s : scenes->loadedScenes())
                for (auto& root : s->roots()) warmWalk_.emplace_back(root.get());
        }
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(3);
        while (!warmWalk_.empty() && std::chrono::steady_clock::now() < until) {
            SceneObject* o = warmWalk_.back().get();
            warmWalk_.pop_back();
            if (!o) continue;
            world_->warm(*o, view);
            ui_->warm(*o);
            for (auto& ch : o->children()) warmWalk_.emplace_back(ch.get());
        }
    }

    // What a layer hides completely is not drawn: under a full-screen ad, under the cover, or
    // (the clear) under the backdrop.
    std::size_t firstOverlay = 0;
    bool adCovers = false;
    for (std::size_t i = overlays_.size(); i-- > 0 && !adCovers;)
        if (overlays_[i].coversScreen) {
            firstOverlay = i;
            adCovers = true;
        }
    EventSystem* events = adCovers ? nullptr : EventSystem::current();
    const bool uiCovers = events && ui_->prepare(*events);
    if (!adCovers && !uiCovers) {
        if (!scenes || !world_->prepare(*scenes, view)) {
            SDL_Color bg = Painter::toSdl(cam ? cam->backgroundColor : kDefaultBackground);
            SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
            SDL_RenderClear(renderer_);
        }
        if (scenes) {
            world_->paint(view, Time::unscaledTime());
            for (const ParticleEffect* fx : world_->looseScreenEffects()) world_->drawParticles(fx->particles(), nullptr);
            if (debugPhysics_) debugView_->draw(*scenes, view);
        }
    }
    if (events) ui_->paint();
    if (auto toast = Toast::current(); toast && !adCovers)
        ui_->drawToast(toast->message, std::min(1.0f, toast->secondsLeft / kToastFade));
    for (std::size_t i = firstOverlay; i < overlays_.size(); ++i) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        overlays_[i].draw(renderer_, 1.0f);
    }
    if (!target_) SDL_RenderFlush(renderer_);
    lastDrawMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

std::size_t Renderer::textureBytes() const { return sprites_->bytes() + texts_->bytes() + painter_->keptBytes(); }

SDL_Rect Renderer::letterbox() const {
    int ow = kWidth, oh = kHeight;
    if (window_) SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    float scale = std::min(static_cast<float>(ow) / kWidth, static_cast<float>(oh) / kHeight);
    int w = std::max(1, static_cast<int>(std::lround(kWidth * scale))), h = std::max(1, static_cast<int>(std::lround(kHeight * scale)));
    return {(ow - w) / 2, (oh - h) / 2, w, h};
}

std::optional<Vec2> Renderer::windowToScreen(Vec2 p, bool clampToEdge) const {
    if (!window_) return p;
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    // Window coordinates to output pixels (they differ on high-density screens), then into the box.
    Vec2 px{p.x * ow / std::max(1, ww), p.y * oh / std::max(1, wh)};
    return WindowFit::toScreen(px, letterbox(), static_cast<float>(kWidth), static_cast<float>(kHeight), clampToEdge);
}

void Renderer::present() {
    if (!target_) return;
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_Color bar = Painter::toSdl(kBarColor);
    SDL_SetRenderDrawColor(renderer_, bar.r, bar.g, bar.b, 255);
    SDL_RenderClear(renderer_);
    SDL_Rect box = letterbox();
    SDL_RenderCopy(renderer_, target_, nullptr, &box);
    SDL_RenderPresent(renderer_);
}

void Renderer::feedPointer(Uint32 type, Vec2 screen) {
    if (type == SDL_MOUSEBUTTONDOWN || type == SDL_FINGERDOWN) Input::feedDown(screen);
    else if (type == SDL_MOUSEBUTTONUP || type == SDL_FINGERUP) Input::feedUp(screen);
    else Input::feedMove(screen);
}

void Renderer::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (Application::exists()) Application::current().notifyAppPause(paused);
}

bool Renderer::pollEvents() {
    bool quit = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: quit = true; break;
            case SDL_APP_WILLENTERBACKGROUND: setPaused(true); break;
            case SDL_APP_DIDENTERFOREGROUND: setPaused(false); break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) setPaused(true);
                else if (e.window.event == SDL_WINDOWEVENT_RESTORED) setPaused(false);
                break;
            case SDL_RENDER_DEVICE_RESET:
                // Every texture is gone with the device: make them again as they are drawn.
                sprites_->clear();
                texts_->clear();
                if (target_) createTarget();
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Touches come as fingers below; their mouse copies are skipped.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || fingerDown_) break;
                // A press in the bars is no press; a release ends the press wherever it is.
                if (e.type == SDL_MOUSEBUTTONUP && !mouseDown_) break;
                if (auto at = windowToScreen({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}, mouseDown_)) {
                    mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
                    feedPointer(e.type, *at);
                }
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID || fingerDown_) break;
                if (auto at = windowToScreen({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}, mouseDown_))
                    feedPointer(e.type, *at);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                // The first finger down on the game screen is the pointer until it lifts; others are ignored.
                int ww = 1, wh = 1;
                if (window_) SDL_GetWindowSize(window_, &ww, &wh);
                const bool down = e.type == SDL_FINGERDOWN;
                if (down ? (fingerDown_ || mouseDown_) : (!fingerDown_ || e.tfinger.fingerId != finger_)) break;
                auto at = windowToScreen({e.tfinger.x * ww, e.tfinger.y * wh}, !down);
                if (!at) break;
                if (down) finger_ = e.tfinger.fingerId;
                fingerDown_ = e.type != SDL_FINGERUP;
                feedPointer(e.type, *at);
                break;
            }
            default: break;
        }
    }
    return quit;
}

Renderer::Surface Renderer::capture() {
    Surface out(SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!out) return out;
    if (surface_) {
        SDL_RenderFlush(renderer_);
        SDL_BlendMode mode;
        SDL_GetSurfaceBlendMode(surface_, &mode);
        SDL_SetSurfaceBlendMode(surface_, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(surface_, nullptr, out.get(), nullptr);
        SDL_SetSurfaceBlendMode(surface_, mode);
    } else {
        SDL_SetRenderTarget(renderer_, target_);
        if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out->pixels, out->pitch) != 0) {
            Log::write(std::string("Renderer: could not read the screen: ") + SDL_GetError());
            out.reset();
        }
    }
    return out;
}

Color Renderer::pixel(const SDL_Surface& screen, int x, int y) {
    if (x < 0 || y < 0 || x >= screen.w || y >= screen.h) return {0, 0, 0, 0};
    Uint32 v = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(screen.pixels) + y * screen.pitch + x * 4);
    Uint8 r, g, b, a;
    SDL_GetRGBA(v, screen.format, &r, &g, &b, &a);
    return Color::rgb(r, g, b, a);
}

void Renderer::settleSprites() {
    drawFrame();
    for (int round = 0; round < 4 && sprites_->pendingCount() > 0; ++round) {
        sprites_->finish();
        drawFrame();
    }
}

bool Renderer::screenshot(const std::filesystem::path& file) {
    settleSprites();  // a shot shows every sprite
    Surface shot = capture();
    if (!shot) return false;
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (IMG_SavePNG(shot.get(), file.string().c_str()) != 0) {
        Log::write("Renderer: could not write " + file.string() + ": " + IMG_GetError());
        return false;
    }
    return true;
}

void Renderer::addOverlay(const std::string& id, Overlay draw, bool coversScreen) {
    for (auto& o : overlays_)
        if (o.id == id) {
            o.draw = std::move(draw);
            o.coversScreen = coversScreen;
            return;
        }
    overlays_.push_back({id, std::move(draw), coversScreen});
}

std::string Renderer::addOverlay(std::function<void(SDL_Renderer*)> draw) {
    std::string id = "overlay-" + std::to_string(++overlayCount_);
    addOverlay(id, [draw = std::move(draw)](SDL_Renderer* r, float) { draw(r); });
    return id;
}

void Renderer::removeOverlay(const std::string& id) {
    std::erase_if(overlays_, [&](const OverlayEntry& o) { return o.id == id; });
}

}  // namespace sluice
