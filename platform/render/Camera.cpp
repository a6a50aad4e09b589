/*
 * Keeps a list of the enabled cameras and maps between world units and virtual screen pixels.
 * onEnable() and onDisable() maintain the list, main() picks from it, and both mappings use the
 * same scale, so screenToWorld() undoes worldToScreen().
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <vector>

#include "platform/engine/Input.h"

namespace sluice {
namespace {
// Enabled cameras in the order they came on.
std::vector<Camera*>& cameras() {
    static std::vector<Camera*> v;
    return v;
}
// Keeps the divisions by size finite for zero, negative or NaN sizes.
float safeSize(float s) { return s > 1e-4f ? s : 1e-4f; }
}  // namespace

SLUICE_DESCRIBE(Camera) {
    d.field("orthographicSize", &Camera::orthographicSize);
    d.field("backgroundColor", &Camera::backgroundColor);
}

void Camera::onEnable() { cameras().push_back(this); }

void Camera::onDisable() { std::erase(cameras(), this); }

Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : cameras()) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->object().tag() == "MainCamera") return c;
        if (!first) first = c;
    }
    return first;
}

// With the default size of 9.6 and a height of 1920 px this gives 960 / 9.6 = 100 px per unit.
float Camera::pixelsPerUnit() const { return Input::kScreenHeight * 0.5f / safeSize(orthographicSize); }

Vec2 Camera::worldToScreen(Vec2 world, Vec2 centre, float size) {
    float ppu = Input::kScreenHeight * 0.5f / safeSize(size);
    return {Input::kScreenWidth * 0.5f + (world.x - centre.x) * ppu, Input::kScreenHeight * 0.5f - (world.y - centre.y) * ppu};
}

Vec2 Camera::worldToScreen(Vec2 world) const { return worldToScreen(world, object().position(), orthographicSize); }

Vec2 Camera::screenToWorld(Vec2 p) const {
    float ppu = pixelsPerUnit();
    Vec2 c = object().position();
    return {c.x + (p.x - Input::kScreenWidth * 0.5f) / ppu, c.y - (p.y - Input::kScreenHeight * 0.5f) / ppu};
}

}  // namespace sluice
