/*
 * Owns the SDL window, renderer and fixed-size game screen, and turns mouse and finger events into
 * one pointer in screen coordinates. With a window, drawing goes to target_, which present()
 * copies into the largest centred box of the same shape; headless, it goes straight into surface_
 * and present() does nothing. aimAtScreen() must come before drawing that follows a present(),
 * which leaves the renderer aimed at the window. Input takes the way back through the same
 * letterbox(), so picture and pointer agree.
 */
#include "platform/render/Window.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "platform/engine/Application.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/render/Painter.h"
#include "platform/render/WindowFit.h"

namespace sluice {

Window::Window(const Options& options) : headless_(options.headless) {
    // Has to be set before video starts, since SDL picks its driver then; if video is already
    // running, the driver in use stays.
    if (headless_ && !SDL_WasInit(SDL_INIT_VIDEO)) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Fingers arrive as fingers; the mouse must not pretend to be one.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("Window: SDL video did not start: ") + SDL_GetError());
    videoStarted_ = true;

    if (headless_) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
    } else {
        // Read when a texture is made, so it is set before there are any.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        // The first window fits the desktop (coin bar and banner on screen), shrunk if need be.
        SDL_Rect usable{0, 0, options.width, options.height + WindowFit::kTitleBar};
        // The rectangle filled in above remains if neither call can tell the desktop's size.
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
        SDL_Rect at = WindowFit::firstWindow(usable, options.width, options.height);
        window_ = SDL_CreateWindow(options.title.c_str(), at.x, at.y, at.w, at.h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (window_) {
            // No vsync: the application paces the frames.
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
            if (!renderer_) {
                Log::write(std::string("Window: no accelerated renderer (") + SDL_GetError() + "), drawing in software");
                renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
            }
        }
    }
    if (!renderer_) {
        // Copied before the clean-up, whose SDL calls may replace the message. The destructor
        // doesn't run when a constructor throws, so everything made so far is released by hand
        // here and below.
        std::string why = SDL_GetError();
        if (window_) SDL_DestroyWindow(window_);
        if (surface_) SDL_FreeSurface(surface_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("Window: could not make a renderer: " + why);
    }
    if (!headless_) {
        try {
            createTarget();
        } catch (...) {
            SDL_DestroyRenderer(renderer_);
            SDL_DestroyWindow(window_);
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            throw;
        }
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

Window::~Window() {
    // Users go before what they use: the texture belongs to the renderer, which draws into the
    // window or the surface.
    if (target_) SDL_DestroyTexture(target_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (surface_) SDL_FreeSurface(surface_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::createTarget() {
    if (target_) SDL_DestroyTexture(target_);
    target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kWidth, kHeight);
    if (!target_) throw std::runtime_error(std::string("Window: no render target: ") + SDL_GetError());
    // The finished frame replaces what lies under it, whatever alpha the drawing left in it.
    SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(target_, SDL_ScaleModeLinear);
}

void Window::aimAtScreen() {
    // Headless there is no target, and the renderer already draws into the surface.
    if (target_) SDL_SetRenderTarget(renderer_, target_);
    SDL_RenderSetViewport(renderer_, nullptr);
}

SDL_Rect Window::letterbox() const {
    int ow = kWidth, oh = kHeight;
    if (window_) SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    // The smaller scale fits both ways. A 1000 by 1000 screen in a 3000 by 2000 output gets scale
    // 2, a box of 2000 by 2000, and bars of 500 at the left and right. Headless the scale is 1 and
    // the box is the whole screen.
    float scale = std::min(static_cast<float>(ow) / kWidth, static_cast<float>(oh) / kHeight);
    int w = std::max(1, static_cast<int>(std::lround(kWidth * scale))), h = std::max(1, static_cast<int>(std::lround(kHeight * scale)));
    return {(ow - w) / 2, (oh - h) / 2, w, h};
}

std::optional<Vec2> Window::windowToScreen(Vec2 p, bool clampToEdge) const {
    // Headless, window and screen coordinates are the same.
    if (!window_) return p;
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    // Window coordinates to output pixels (they differ on high-density screens), then into the box.
    Vec2 px{p.x * ow / std::max(1, ww), p.y * oh / std::max(1, wh)};
    return WindowFit::toScreen(px, letterbox(), static_cast<float>(kWidth), static_cast<float>(kHeight), clampToEdge);
}

void Window::present() {
    if (!target_) return;
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetViewport(renderer_, nullptr);
    // The whole output is cleared, and what the box doesn't cover remains as bars.
    SDL_Color bar = Painter::toSdl(kBarColor);
    SDL_SetRenderDrawColor(renderer_, bar.r, bar.g, bar.b, 255);
    SDL_RenderClear(renderer_);
    SDL_Rect box = letterbox();
    SDL_RenderCopy(renderer_, target_, nullptr, &box);
    SDL_RenderPresent(renderer_);
}

// Types other than presses and releases count as moves.
void Window::feedPointer(Uint32 type, Vec2 screen) {
    if (type == SDL_MOUSEBUTTONDOWN || type == SDL_FINGERDOWN) Input::feedDown(screen);
    else if (type == SDL_MOUSEBUTTONUP || type == SDL_FINGERUP) Input::feedUp(screen);
    else Input::feedMove(screen);
}

void Window::setPaused(bool paused) {
    // Going to the background and being minimized may both be reported; the application hears of a
    // change once.
    if (paused == paused_) return;
    paused_ = paused;
    if (Application::exists()) Application::current().notifyAppPause(paused);
}

bool Window::pollEvents() {
    bool quit = false;
    SDL_Event e;
    // Empties the queue even after a quit, so events behind it still take effect.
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
                if (onDeviceReset_) onDeviceReset_();
                // Made anew after the callback, on the same renderer; createTarget() throws if
                // that fails.
                if (target_) createTarget();
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Touches come as fingers below; their mouse copies are skipped.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || fingerDown_) break;
                // A press in the bars is no press; a release ends the press wherever it is.
                if (e.type == SDL_MOUSEBUTTONUP && !mouseDown_) break;
                // mouseDown_ still holds the state before this event: a press is looked up without
                // clamping, so one in the bars gives nothing, while a release is clamped to the
                // edge and always ends the press.
                if (auto at = windowToScreen({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}, mouseDown_)) {
                    mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
                    feedPointer(e.type, *at);
                }
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID || fingerDown_) break;
                // A drag that leaves the box goes on along its edge; without a button held, moves
                // over the bars are dropped.
                if (auto at = windowToScreen({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}, mouseDown_))
                    feedPointer(e.type, *at);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                // The first finger down on the game screen is the pointer until it lifts; others are ignored.
                int ww = 1, wh = 1;
                // SDL gives finger positions as fractions of the window, so they are multiplied by
                // its size: 0.5 in a window 800 wide is 400.
                if (window_) SDL_GetWindowSize(window_, &ww, &wh);
                const bool down = e.type == SDL_FINGERDOWN;
                // A new finger is refused while another finger or the mouse holds the pointer;
                // moves and lifts count only from the finger that holds it.
                if (down ? (fingerDown_ || mouseDown_) : (!fingerDown_ || e.tfinger.fingerId != finger_)) break;
                auto at = windowToScreen({e.tfinger.x * ww, e.tfinger.y * wh}, !down);
                // A touch in the bars leaves before any state changes, so the next finger may
                // still become the pointer.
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

Window::Surface Window::capture() {
    Surface out(SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!out) return out;
    if (surface_) {
        // The renderer queues its work, so the surface is complete only after this.
        SDL_RenderFlush(renderer_);
        SDL_BlendMode mode;
        SDL_GetSurfaceBlendMode(surface_, &mode);
        // Without blending, the pixels are copied with their alpha. The old mode is put back for
        // whoever draws next.
        SDL_SetSurfaceBlendMode(surface_, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(surface_, nullptr, out.get(), nullptr);
        SDL_SetSurfaceBlendMode(surface_, mode);
    } else {
        // Reading takes from the current target, which after present() is the window. The target
        // stays set afterwards.
        SDL_SetRenderTarget(renderer_, target_);
        if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out->pixels, out->pitch) != 0) {
            Log::write(std::string("Window: could not read the screen: ") + SDL_GetError());
            // The caller gets an empty surface, as when none could be made.
            out.reset();
        }
    }
    return out;
}

Color Window::pixel(const SDL_Surface& screen, int x, int y) {
    // Outside the picture the answer is transparent black.
    if (x < 0 || y < 0 || x >= screen.w || y >= screen.h) return {0, 0, 0, 0};
    // Rows are pitch bytes apart, which may be more than the width. The sum takes four bytes a
    // pixel, as capture() makes them.
    Uint32 v = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(screen.pixels) + y * screen.pitch + x * 4);
    Uint8 r, g, b, a;
    SDL_GetRGBA(v, screen.format, &r, &g, &b, &a);
    return Color::rgb(r, g, b, a);
}

}  // namespace sluice
