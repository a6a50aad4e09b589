#pragma once
#include <functional>
#include <string>
#include <vector>

namespace sluice {

class OverlayPainter;

/// What is drawn over the game, above the UI, in virtual screen px: the services' stand-in
/// screens (test ads, the consent form) and the toast. It is how they reach the screen: they
/// know these overlays and the OverlayPainter they draw with, not the renderer that owns them.
/// Each overlay has an id (adding it again replaces it) and a depth: lower depths are drawn
/// first, equal ones in the order they came. One that `coversScreen` paints every pixel
/// opaque: while it is there nothing under it is drawn, neither the game nor a lower overlay.
class Overlays final {
public:
    using Draw = std::function<void(const OverlayPainter&)>;

    explicit Overlays(bool headless) : headless_(headless) {}

    /// Those of the renderer that draws now; nullptr when nothing draws.
    static Overlays* current();
    /// True when they go only to the headless screen: nobody sees them or presses on them.
    bool headless() const { return headless_; }

    void add(const std::string& id, Draw draw, bool coversScreen = false, int depth = 0);
    void remove(const std::string& id);

    /// One of them covers the whole screen.
    bool coverScreen() const;
    /// Draws them in order, from the last that covers the screen.
    void draw(const OverlayPainter& painter) const;

private:
    struct Entry {
        std::string id;
        Draw draw;
        bool coversScreen = false;
        int depth = 0;
    };
    std::vector<Entry> entries_;
    bool headless_;
};

}  // namespace sluice
