#pragma once
#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/EngineModule.h"
#include "platform/engine/Ref.h"
#include "platform/render/Overlays.h"
#include "platform/render/Window.h"

namespace sluice {

class Painter;
class SceneObject;
class PhysicsDebugView;
class Sprites;
class TextCache;
class UiPainter;
class WorldPainter;

/// Draws every frame (render step) into the Window's 1080 x 1920 virtual screen: the world
/// through the main camera, the UI, then the overlays. The same code draws in a window and
/// headless. One at a time: `current()` reaches it.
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

    /// Throws std::runtime_error when the window (or the headless screen) cannot be made.
    explicit Renderer(Options options);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    static Renderer* current();

    /// Draws the frame and shows it (headless with drawEveryFrame off: nothing).
    void render() override;
    /// Draws the frame into the virtual screen without showing it.
    void drawFrame();

    /// Writes a PNG of the virtual screen as it is now (drawn afresh); false on failure (logged).
    bool screenshot(const std::filesystem::path& file);
    /// Draws afresh until every sprite the screen asks for is made (a few rounds, as a sprite made
    /// at last may call for a larger one); the worker's sprites are otherwise made as it gets to them.
    void settleSprites();
    Window& window() { return *window_; }
    /// Drawn above the UI.
    Overlays& overlays() { return overlays_; }

    void setDebugPhysics(bool on) { debugPhysics_ = on; }
    bool debugPhysics() const { return debugPhysics_; }

    bool headless() const { return options_.headless; }
    SDL_Renderer* sdl() const { return renderer_; }
    Sprites& sprites() { return *sprites_; }
    TextCache& texts() { return *texts_; }
    /// Milliseconds the last drawFrame() took on the CPU side (drawing calls issued and, headless, done).
    double lastDrawMs() const { return lastDrawMs_; }
    /// Bytes held in sprite and text textures, and in the kept screen of the layers at the back.
    std::size_t textureBytes() const;

private:
    Options options_;
    std::unique_ptr<Window> window_;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Painter> painter_;
    std::unique_ptr<Sprites> sprites_;
    std::unique_ptr<TextCache> texts_;
    std::unique_ptr<WorldPainter> world_;
    std::unique_ptr<UiPainter> ui_;
    std::unique_ptr<PhysicsDebugView> debugView_;
    Overlays overlays_;
    unsigned warmedLoad_ = 0;
    std::vector<Ref<SceneObject>> warmWalk_;  // objects of a new scene still to look at
    bool debugPhysics_ = false;
    double lastDrawMs_ = 0;
    Renderer* previous_ = nullptr;
};

}  // namespace sluice
