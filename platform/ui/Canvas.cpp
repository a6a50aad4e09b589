/*
 * Fits the reference resolution into the virtual screen and keeps the shared list of enabled
 * canvases. Enabling adds a canvas to that list, and disabling or destroying removes it;
 * EventSystem::drawOrder() starts from the list.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/engine/Input.h"

namespace sluice {
namespace {
std::vector<Canvas*>& liveList() {
    static std::vector<Canvas*> v;
    return v;
}
}  // namespace

SLUICE_DESCRIBE(Canvas) {
    d.field("sortingOrder", &Canvas::sortingOrder_);
    d.field("referenceResolution", &Canvas::referenceResolution_);
}

Canvas::~Canvas() { std::erase(liveList(), this); }

float Canvas::scaleFactor() const {
    // A zero or negative axis falls back to the screen's own, so neither division below is by
    // zero.
    float rx = referenceResolution_.x > 0 ? referenceResolution_.x : Input::kScreenWidth;
    float ry = referenceResolution_.y > 0 ? referenceResolution_.y : Input::kScreenHeight;
    // The smaller ratio makes the whole reference fit: 1080 x 960 gives min(1, 2) = 1, and size()
    // then grows to 1080 x 1920.
    return std::min(Input::kScreenWidth / rx, Input::kScreenHeight / ry);
}

Vec2 Canvas::size() const {
    float s = scaleFactor();
    return {Input::kScreenWidth / s, Input::kScreenHeight / s};
}

const std::vector<Canvas*>& Canvas::live() { return liveList(); }

void Canvas::onEnable() {
    auto& v = liveList();
    // The search keeps a canvas listed once even when it is enabled twice.
    if (std::find(v.begin(), v.end(), this) == v.end()) v.push_back(this);
}

void Canvas::onDisable() { std::erase(liveList(), this); }

}  // namespace sluice
