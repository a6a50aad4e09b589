/*
 * Owns the window and the painters that share its SDL renderer, and runs them in a fixed order for
 * a frame: finished sprites come in, the new scene is warmed for a few milliseconds, then world,
 * UI and overlays are drawn from back to front. Layers that something above covers are left out.
 * Screenshots go through the same drawFrame(), repeated until no sprite is pending or the rounds
 * run out.
 */
#include "platform/render/Renderer.h"

#include <SDL_image.h>

#include <chrono>
#include <stdexcept>

#include "platform/anim/ParticleEffect.h"
#include "platform/engine/Application.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/OverlayPainter.h"
#include "platform/render/Painter.h"
#include "platform/render/PhysicsDebugView.h"
#include "platform/render/Sprites.h"
#include "platform/render/TextCache.h"
#include "platform/render/UiPainter.h"
#include "platform/render/WorldPainter.h"
#include "platform/ui/EventSystem.h"

namespace sluice {
namespace {
Renderer* g_current = nullptr;

constexpr float kDefaultSize = 9.6f;
const Color kDefaultBackground = Color::rgb(49, 77, 121);

// Without a camera the view is centred on the world origin with kDefaultSize units to half the
// screen height: on a screen 1920 px high that is 960 / 9.6 = 100 px a unit.
WorldView viewOf(const Camera* cam) {
    if (!cam) return {{0, 0}, Input::kScreenHeight * 0.5f / kDefaultSize};
    return {cam->object().position(), cam->pixelsPerUnit()};
}

Vec2 defaultWorldToScreen(Vec2 w) { return Camera::worldToScreen(w, {0, 0}, kDefaultSize); }
// The minus turns screen y (down) into world y (up). On a 1080 x 1920 screen the pixel (640, 860)
// becomes the world point (1, 1).
Vec2 defaultScreenToWorld(Vec2 p) {
    float ppu = Input::kScreenHeight * 0.5f / kDefaultSize;
    return {(p.x - Input::kScreenWidth * 0.5f) / ppu, -(p.y - Input::kScreenHeight * 0.5f) / ppu};
}

Window::Options windowOptions(const Renderer::Options& o) {
    Window::Options w;
    w.headless = o.headless;
    w.width = o.windowWidth;
    w.height = o.windowHeight;
    w.title = o.title;
    return w;
}
}  // namespace

Renderer* Renderer::current() { return g_current; }

Renderer::Renderer(Options options)
    : options_(std::move(options)),
      window_(std::make_unique<Window>(windowOptions(options_))),
      renderer_(window_->sdl()),
      overlays_(options_.headless),
      debugPhysics_(options_.debugPhysics) {
    painter_ = std::make_unique<Painter>(renderer_);
    // The headless screen is 32-bit ARGB, drawn straight into by the software renderer.
    if (window_->screen()) painter_->setScreen(window_->screen());
    sprites_ = std::make_unique<Sprites>(renderer_);
    sprites_->setAsync(options_.asyncSprites);
    texts_ = std::make_unique<TextCache>(renderer_);
    world_ = std::make_unique<WorldPainter>(*painter_, *sprites_);
    ui_ = std::make_unique<UiPainter>(*painter_, *sprites_, *texts_, *world_);
    debugView_ = std::make_unique<PhysicsDebugView>(*painter_);
    // Textures do not survive a device reset, so both caches are emptied and fill again as the
    // next frames ask. The callback holds `this`, which is why the destructor takes it off before
    // the caches go.
    window_->setOnDeviceReset([this] {
        sprites_->clear();
        texts_->clear();
    });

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

// Taken down in the reverse of the order they were built: the painters hold references to the
// caches and to painter_, and the caches must free their textures while the window's SDL renderer
// still exists.
Renderer::~Renderer() {
    if (g_current == this) g_current = previous_;
    ParticleEffect::setScreenMapping(defaultWorldToScreen, defaultScreenToWorld);
    window_->setOnDeviceReset(nullptr);
    debugView_.reset();
    ui_.reset();
    world_.reset();
    texts_.reset();
    sprites_.reset();
    painter_.reset();
    window_.reset();
}

void Renderer::render() {
    if (options_.headless && !options_.drawEveryFrame) return;
    drawFrame();
    window_->present();
}

void Renderer::drawFrame() {
    auto started = std::chrono::steady_clock::now();
    window_->aimAtScreen();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

    const Camera* cam = Camera::main();
    WorldView view = viewOf(cam);
    const SceneManager* scenes = Application::exists() ? &Application::current().scenes() : nullptr;
    // Comes before any drawing, so that sprites the worker has finished are already used in this
    // frame.
    sprites_->pump();
    if (scenes && sprites_->async()) {
        // A scene came in: its sprites are made on the worker while the cover hides it. Going
        // through its objects takes a few milliseconds a frame.
        if (scenes->loadCount() != warmedLoad_) {
            warmedLoad_ = scenes->loadCount();
            // What is left of an earlier walk is dropped; the roots of all loaded scenes are
            // queued again.
            warmWalk_.clear();
            for (Scene* s : scenes->loadedScenes())
                for (auto& root : s->roots()) warmWalk_.emplace_back(root.get());
        }
        // The time is checked between objects, so one slow object can overrun it. The rest of the
        // walk stays in warmWalk_ for the next frame.
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(3);
        while (!warmWalk_.empty() && std::chrono::steady_clock::now() < until) {
            // An object may have been destroyed since it was queued in an earlier frame; its
            // reference then gives null and is skipped.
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
    const bool adCovers = overlays_.coverScreen();
    EventSystem* events = adCovers ? nullptr : EventSystem::current();
    // Asked before the world is drawn because the answer decides whether the world is needed at
    // all; the UI itself is painted after it.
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
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    overlays_.draw(OverlayPainter(*painter_, *texts_, 1.0f));
    // SDL may hold draw calls back in a batch. Flushing runs them now, so the time taken below
    // includes the software drawing.
    if (window_->headless()) SDL_RenderFlush(renderer_);
    lastDrawMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

std::size_t Renderer::textureBytes() const { return sprites_->bytes() + texts_->bytes() + painter_->keptBytes(); }

void Renderer::settleSprites() {
    drawFrame();
    // Drawing is what asks for sprites, so each round finishes those asked for and draws again to
    // find further ones: five draws at most.
    for (int round = 0; round < 4 && sprites_->pendingCount() > 0; ++round) {
        sprites_->finish();
        drawFrame();
    }
}

bool Renderer::screenshot(const std::filesystem::path& file) {
    settleSprites();  // a shot shows every sprite
    Window::Surface shot = window_->capture();
    if (!shot) return false;
    std::error_code ec;
    // The error code is not looked at: if the folder could not be made, saving the PNG fails and
    // is logged there.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (IMG_SavePNG(shot.get(), file.string().c_str()) != 0) {
        Log::write("Renderer: could not write " + file.string() + ": " + IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace sluice
