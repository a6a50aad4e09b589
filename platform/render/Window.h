#pragma once
#include <SDL.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Math.h"

namespace sluice {

/// The screen the game is shown on and the events that come from it. In a window (SDL2,
/// resizable) the 1080 x 1920 virtual screen is a render target, shown at the largest 9:16 size
/// that fits between dark bars; headless it is a surface that SDL's software renderer draws
/// into, through SDL's offscreen video driver. Mouse and first-finger events go to Input in
/// virtual screen px; going to the background and back goes to Application::notifyAppPause.
/// SDL's video starts with it and stops when it goes.
class Window final {
public:
    struct Options {
        bool headless = false;
        int width = 540;
        int height = 960;
        std::string title = "Sluice";
    };

    /// Throws std::runtime_error when SDL's video (or the offscreen driver) cannot start.
    explicit Window(const Options& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Renderer* sdl() const { return renderer_; }
    bool headless() const { return headless_; }
    /// Headless: the surface the software renderer draws on; in a window, nothing.
    SDL_Surface* screen() const { return surface_; }

    /// Points the renderer at the virtual screen, before a frame is drawn.
    void aimAtScreen();
    /// Copies the virtual screen into the window between the bars and shows it (headless: nothing).
    void present();

    /// Takes the window's events: pointer (mouse, first finger) to Input in virtual screen px,
    /// going to the background and back (Application::notifyAppPause). True when the app should quit.
    bool pollEvents();
    /// Called when the render device was reset: every texture is gone with it (the window makes
    /// its own screen again; what draws makes the rest again as it is drawn).
    void setOnDeviceReset(std::function<void()> texturesLost) { onDeviceReset_ = std::move(texturesLost); }

    /// Where the virtual screen sits in the window, in window pixels.
    SDL_Rect letterbox() const;
    /// A window point (window coordinates) in virtual screen px; nothing for a point in the bars,
    /// unless `clampToEdge` (then the nearest edge of the screen).
    std::optional<Vec2> windowToScreen(Vec2 windowPoint, bool clampToEdge = false) const;

    struct SurfaceFree {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;
    /// A copy of the virtual screen as last drawn (ARGB8888, 1080 x 1920).
    Surface capture();
    /// One pixel of a captured screen.
    static Color pixel(const SDL_Surface& screen, int x, int y);

    static constexpr int kWidth = 1080;
    static constexpr int kHeight = 1920;
    static constexpr Color kBarColor{0.04f, 0.045f, 0.06f, 1};

private:
    void createTarget();
    void feedPointer(Uint32 type, Vec2 screen);
    void setPaused(bool paused);

    bool headless_ = false;
    bool videoStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // headless screen
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* target_ = nullptr;  // window screen
    std::function<void()> onDeviceReset_;
    bool paused_ = false;
    bool mouseDown_ = false;
    bool fingerDown_ = false;
    SDL_FingerID finger_ = 0;
};

}  // namespace sluice
