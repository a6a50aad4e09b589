#pragma once
#include <vector>

#include "platform/engine/EngineModule.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

namespace sluice {

class Button;

/// Routes the pointer to the UI, one per Application: `app.addModule(std::make_unique<EventSystem>())`.
/// At each frame start it hit-tests the pointer against the UI, topmost first, over active Images
/// and Texts with raycastTarget under CanvasGroups that block raycasts. A press that lands on such
/// a graphic is the UI's: Input::pressTakenByUi() reads true from that frame to its release, so the
/// world ignores the whole gesture. The nearest enabled Button up from the graphic takes the press
/// (a non-interactable one too: it blocks but never clicks) and clicks when the pointer is released
/// over it again.
class EventSystem final : public EngineModule {
public:
    EventSystem();
    ~EventSystem() override;
    /// The live one, or nullptr.
    static EventSystem* current();

    void beginFrame() override;

    /// The UI in drawing order, bottom first: canvases by sortingOrder (ties in scene order), each
    /// canvas's active subtree depth first, parents before children, later siblings on top. Lists
    /// every object under a canvas with an Image, a Text or a RectTransform; the renderer checks what
    /// each carries (and whether that component is enabled). A canvas inside a canvas is a canvas
    /// of its own.
    std::vector<SceneObject*> drawOrder() const;
    /// The same into a kept buffer (cleared first).
    void drawOrder(std::vector<SceneObject*>& out) const;
    /// The topmost raycast-target graphic at `screen`, or nullptr.
    SceneObject* raycast(Vec2 screen) const;
    /// The button that would take a press at `screen`, or nullptr.
    Button* buttonAt(Vec2 screen) const;

    /// The object of the last button clicked.
    Ref<SceneObject> currentSelected() const { return selected_; }
    void setSelected(SceneObject* o) { selected_.reset(o); }
    /// The button the held press began on.
    Button* pressedButton() const;

private:
    void press(SceneObject* hit, Button* over);
    void release(Button* over);

    Ref<SceneObject> selected_;
    Ref<Button> pressed_;
    bool gestureOnUi_ = false;
    std::vector<SceneObject*> order_;
    EventSystem* previous_ = nullptr;
};

}  // namespace sluice
