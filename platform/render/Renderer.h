#pragma once
#include <SDL.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/EngineModule.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace sluice {

class Painter;
class SceneObject;
class PhysicsDebugView;
class Sprites;
class TextCache;
class UiPainter;
class WorldPainter;

/// Draws every frame (render step): the world through the main camera, the UI, the toast and
/// the overlays, into the 1080 x 1920 virtual screen. In a window (SDL2, resizable) that screen
/// is a render target scaled into the window keeping 9:16, with dark bars; headless it is a
/// software-drawn surface through SDL's offscreen video driver, drawn by the very same code.
/// One at a time: `current()` reaches it.
class Renderer final : public EngineModule {
public:
    struct Options {
        bool headless = false;
        int windowWidth = 540;
        int windowHeight = 960;
        std::string title = "Sluice";
        /// Outlines of every collider over the world.
        bool debugPhysics = false;
        /// Headless only: false skips drawing in the render step (fast replays); screenshots
        /// still draw the frame they show.
        bool drawEveryFrame = true;
        /// Sprites rasterised on a worker thread, those of a scene as soon as it loads; until
        /// one is ready it is left out of the frame (screenshots wait for them).
        bool asyncSprites = false;
    };
    /// Draws on top of everything in virtual screen px; `scale` is target px per virtual px.
    using Overlay = std::function<void(SDL_Renderer*, float scale)>;

    /// Throws std::runtime_error when SDL's video (or the offscreen driver) cannot start.
    explicit Renderer(Options options);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    static Renderer* current();

    /// Draws the frame and shows it (headless with drawEveryFrame off: nothing).
    void render() override;
    /// Draws the frame into the virtual screen without showing it.
    void drawFrame();

    /// Takes the window's events: pointer (mouse, first finger) to Input in virtual screen px,
    /// going to the background and back (Application::notifyAppPause). True when the app should quit.
    bool pollEvents();

    /// Writes a PNG of the virtual screen as it is now (drawn afresh); false on failure (logged).
    bool screenshot(const std::filesystem::path& file);
    /// Draws afresh until every sprite the screen asks for is made (a few rounds, as a sprite made
    /// at last may call for a larger one); the worker's sprites are otherwise made as it gets to them.
    void settleSprites();
    struct SurfaceFree {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;
    /// A copy of the virtual screen as last drawn (ARGB8888, 1080 x 1920).
    Surface capture();
    /// One pixel of a captured screen.
    static Color pixel(const SDL_Surface& screen, int x, int y);

    /// Adds (or replaces) an overlay drawn above the UI and the toast (full-screen ads). One that
    /// `coversScreen` paints every pixel opaque: nothing under it is drawn while it is there.
    void addOverlay(const std::string& id, Overlay draw, bool coversScreen = false);
    /// The same without the scale; returns the id it was given.
    std::string addOverlay(std::function<void(SDL_Renderer*)> draw);
    void removeOverlay(const std::string& id);

    void setDebugPhysics(bool on) { debugPhysics_ = on; }
    bool debugPhysics() const { return debugPhysics_; }

    bool headless() const { return options_.headless; }
    /// Where the virtual screen sits in the window, in window pixels.
    SDL_Rect letterbox() const;
    /// A window point (window coordinates) in virtual screen px; nothing for a point in the bars,
    /// unless `clampToEdge` (then the nearest edge of the screen).
    std::optional<Vec2> windowToScreen(Vec2 windowPoint, bool clampToEdge = false) const;

    SDL_Renderer* sdl() const { return renderer_; }
    Sprites& sprites() { return *sprites_; }
    TextCache& texts() { return *texts_; }
    /// Milliseconds the last drawFrame() took on the CPU side (drawing calls issued and, headless, done).
    double lastDrawMs() const { return lastDrawMs_; }
    /// Bytes held in sprite and text textures, and in the kept screen of the layers at the back.
    std::size_t textureBytes() const;

    static constexpr int kWidth = 1080;
    static constexpr int kHeight = 1920;
    static constexpr Color kBarColor{0.04f, 0.045f, 0.06f, 1};

private:
    void createTarget();
    void present();
    void feedPointer(Uint32 type, Vec2 screen);
    void setPaused(bool paused);

    Options options_;
    bool videoStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // headless screen
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* target_ = nullptr;  // window screen
    std::unique_ptr<Painter> painter_;
    std::unique_ptr<Sprites> sprites_;
    std::unique_ptr<TextCache> texts_;
    std::unique_ptr<WorldPainter> world_;
    std::unique_ptr<UiPainter> ui_;
    std::unique_ptr<PhysicsDebugView> debugView_;
    struct OverlayEntry {
        std::string id;
        Overlay draw;
        bool coversScreen = false;
    };
    std::vector<OverlayEntry> overlays_;
    unsigned warmedLoad_ = 0;
    std::vector<Ref<SceneObject>> warmWalk_;  // objects of a new scene still to look at
    int overlayCount_ = 0;
    bool debugPhysics_ = false;
    bool paused_ = false;
    bool mouseDown_ = false;
    bool fingerDown_ = false;
    SDL_FingerID finger_ = 0;
    double lastDrawMs_ = 0;
    Renderer* previous_ = nullptr;
};

}  // namespace sluice
