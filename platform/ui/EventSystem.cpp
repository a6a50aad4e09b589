/*
 * Turns pointer state into UI clicks. When there is something to route, beginFrame() lists the UI
 * in drawing order, searches it from the top for the graphic under the pointer, climbs from there
 * to a button, and runs the press and release steps. Between frames pressed_ holds the button the
 * press began on, and gestureOnUi_ tells whether it landed on UI at all, so a plain graphic keeps
 * the gesture from the world too. raycast() and buttonAt() do the same search without touching
 * that state.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/engine/Application.h"
#include "platform/engine/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiCast.h"

namespace sluice {
namespace {
EventSystem* g_current = nullptr;

// A disabled canvas does not count, so its objects are collected with the canvas above it.
bool ownsCanvas(const SceneObject& o) {
    for (auto& c : o.components())
        if (auto* cv = ui_detail::as<Canvas>(c.get()); cv && cv->isActiveAndEnabled()) return true;
    return false;
}

bool isUiElement(const SceneObject& o) {
    for (auto& c : o.components()) {
        const Component* p = c.get();
        if (ui_detail::as<RectTransform>(p) || ui_detail::as<Image>(p) || ui_detail::as<Text>(p))
            return true;
    }
    return false;
}

// Only children are tested for being active, so the caller must have checked `o` itself. A child
// with a live canvas of its own is left out because drawOrder() starts a separate walk there;
// taking it here would list it twice.
void collect(const SceneObject& o, std::vector<SceneObject*>& out) {
    if (isUiElement(o)) out.push_back(const_cast<SceneObject*>(&o));
    for (auto& ch : o.children())
        if (ch->activeSelf() && !ownsCanvas(*ch)) collect(*ch, out);
}

// Where an object sits in the loaded scenes, for ordering canvases of equal sortingOrder.
std::vector<std::size_t> treeKey(const SceneObject& o, const std::vector<Scene*>& scenes) {
    // Gathered from the object upwards, then reversed so the scene leads: sibling 2 under root 1
    // in scene 0 gives {0, 1, 2}. A scene that is not in the list gets the index past the end and
    // sorts last.
    std::vector<std::size_t> key;
    const SceneObject* p = &o;
    for (; p->parent(); p = p->parent()) key.push_back(p->siblingIndex());
    key.push_back(p->siblingIndex());
    auto it = std::find(scenes.begin(), scenes.end(), p->scene());
    key.push_back(static_cast<std::size_t>(it - scenes.begin()));
    std::reverse(key.begin(), key.end());
    return key;
}

bool isRaycastTarget(const SceneObject& o) {
    for (auto& c : o.components()) {
        if (auto* img = ui_detail::as<Image>(c.get())) {
            if (img->raycastTarget() && img->isActiveAndEnabled()) return true;
        } else if (auto* txt = ui_detail::as<Text>(c.get())) {
            if (txt->raycastTarget() && txt->isActiveAndEnabled()) return true;
        }
    }
    return false;
}

SceneObject* hitIn(const std::vector<SceneObject*>& order, Vec2 p) {
    // Backwards through the drawing order, so the first match is the one on top.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        SceneObject& o = **it;
        if (!isRaycastTarget(o) || !CanvasGroup::blocksRaycastsAt(o)) continue;
        auto f = RectTransform::frameOf(o);
        if (f && f->contains(p)) return &o;
    }
    return nullptr;
}

// The button a hit goes to: the nearest enabled one from the graphic up to its canvas.
Button* buttonOf(SceneObject* hit) {
    for (SceneObject* o = hit; o; o = o->parent()) {
        bool atCanvas = false;
        for (auto& c : o->components()) {
            // A disabled button is passed over and the climb goes on, but a non-interactable one
            // is returned and so blocks any button further up.
            if (auto* b = ui_detail::as<Button>(c.get()); b && b->isActiveAndEnabled()) return b;
            if (ui_detail::as<Canvas>(c.get())) atCanvas = true;
        }
        if (atCanvas) break;
    }
    return nullptr;
}
}  // namespace

// Instances nest: the newest is current and the destructor brings back the one before, which
// relies on destruction in reverse order.
EventSystem::EventSystem() : previous_(g_current) { g_current = this; }

EventSystem::~EventSystem() {
    if (g_current == this) g_current = previous_;
}

EventSystem* EventSystem::current() { return g_current; }

void EventSystem::drawOrder(std::vector<SceneObject*>& out) const {
    out.clear();
    std::vector<Canvas*> canvases;
    for (Canvas* c : Canvas::live())
        if (c->isActiveAndEnabled()) canvases.push_back(c);
    if (canvases.size() > 1) {
        std::vector<Scene*> scenes;
        if (Application::exists()) scenes = Application::current().scenes().loadedScenes();
        std::vector<std::pair<Canvas*, std::vector<std::size_t>>> keyed;
        for (Canvas* c : canvases) keyed.emplace_back(c, treeKey(c->object(), scenes));
        std::stable_sort(keyed.begin(), keyed.end(), [](auto& l, auto& r) {
            if (l.first->sortingOrder() != r.first->sortingOrder()) return l.first->sortingOrder() < r.first->sortingOrder();
            // Vectors compare element by element and a prefix sorts first, so at equal
            // sortingOrder a canvas {0, 1} draws before the canvas {0, 1, 2} nested in it.
            return l.second < r.second;
        });
        for (std::size_t i = 0; i < keyed.size(); ++i) canvases[i] = keyed[i].first;
    }
    for (Canvas* c : canvases) collect(c->object(), out);
}

std::vector<SceneObject*> EventSystem::drawOrder() const {
    std::vector<SceneObject*> v;
    drawOrder(v);
    return v;
}

SceneObject* EventSystem::raycast(Vec2 screen) const {
    std::vector<SceneObject*> order;
    drawOrder(order);
    return hitIn(order, screen);
}

Button* EventSystem::buttonAt(Vec2 screen) const { return buttonOf(raycast(screen)); }

Button* EventSystem::pressedButton() const { return pressed_.get(); }

void EventSystem::press(SceneObject* hit, Button* over) {
    if (Button* old = pressed_.get()) old->pressedLook_ = false;
    gestureOnUi_ = hit != nullptr;
    pressed_.reset(over);
}

void EventSystem::release(Button* over) {
    Button* b = pressed_.get();
    // Cleared before click() runs, so code called by the click already sees no pressed button.
    pressed_.reset();
    gestureOnUi_ = false;
    if (!b) return;
    b->pressedLook_ = false;
    // Checked again here because the button may have been disabled or locked since the press.
    if (b == over && b->isActiveAndEnabled() && b->isInteractable()) {
        selected_.reset(&b->object());
        b->click();
    }
}

void EventSystem::beginFrame() {
    bool pressed = Input::pressedThisFrame(), released = Input::releasedThisFrame(), held = Input::held();
    // A gesture under way passes this test without a new edge, so the taken flag and the pressed
    // look are refreshed while it lasts.
    if (!pressed && !released && !pressed_ && !gestureOnUi_) return;  // nothing to route
    // An overlay drawn over the UI (a full-screen ad, the consent form) took this press first.
    if (Input::pressTakenByUi() && !pressed_ && !gestureOnUi_) return;

    drawOrder(order_);
    SceneObject* hit = hitIn(order_, Input::position());
    Button* over = buttonOf(hit);

    // Both edges in one frame: held now means the release came first (a new press is on).
    if (pressed && released && held) {
        // The old gesture is claimed before release() clears gestureOnUi_; the new one is claimed
        // after the branches.
        if (gestureOnUi_) Input::setPressTakenByUi(true);
        release(over);
        press(hit, over);
    } else {
        // Press before release, so a tap that begins and ends within one frame still clicks.
        if (pressed) press(hit, over);
        if (gestureOnUi_) Input::setPressTakenByUi(true);
        if (released) release(over);
    }
    if (gestureOnUi_) Input::setPressTakenByUi(true);
    // Sliding off the button drops the look and sliding back restores it, as pressed_ stays set
    // until the release.
    if (Button* b = pressed_.get()) b->pressedLook_ = held && b == over && b->isInteractable();
}

}  // namespace sluice
