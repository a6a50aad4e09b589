/*
 * Keeps the overlays sorted by depth as they are added, so drawing is one walk through the list,
 * starting at the topmost one that covers the screen.
 */
#include "platform/render/Overlays.h"

#include <algorithm>

#include "platform/render/Renderer.h"

namespace sluice {

Overlays* Overlays::current() {
    Renderer* r = Renderer::current();
    return r ? &r->overlays() : nullptr;
}

void Overlays::add(const std::string& id, Draw draw, bool coversScreen, int depth) {
    auto same = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.id == id; });
    // Replaced in place, so an overlay refreshed at the same depth keeps its turn among its
    // equals.
    if (same != entries_.end() && same->depth == depth) {
        same->draw = std::move(draw);
        same->coversScreen = coversScreen;
        return;
    }
    if (same != entries_.end()) entries_.erase(same);
    // The first strictly deeper entry: adding depth 1 to 0, 1, 2 inserts before the 2, after the
    // older 1.
    auto at = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.depth > depth; });
    entries_.insert(at, {id, std::move(draw), coversScreen, depth});
}

void Overlays::remove(const std::string& id) {
    std::erase_if(entries_, [&](const Entry& e) { return e.id == id; });
}

bool Overlays::coverScreen() const {
    return std::any_of(entries_.begin(), entries_.end(), [](const Entry& e) { return e.coversScreen; });
}

void Overlays::draw(const OverlayPainter& painter) const {
    std::size_t first = 0;
    // Searched from the top down; with no covering overlay, `first` stays 0 and all are drawn.
    for (std::size_t i = entries_.size(); i-- > 0;)
        if (entries_[i].coversScreen) {
            first = i;
            break;
        }
    for (std::size_t i = first; i < entries_.size(); ++i) entries_[i].draw(painter);
}

}  // namespace sluice
