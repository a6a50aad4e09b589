#pragma once
#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Describe.h"
#include "platform/ui/ClickBinding.h"

namespace sluice {

/// Clicks when a press that began on it is released on it (the EventSystem decides). Hit tests
/// go to the raycast-target graphics of this object and its children. Its tint multiplies the
/// Image on the same object.
class Button final : public Component {
    SLUICE_COMPONENT(Button)
public:
    bool interactable() const { return interactable_; }
    void setInteractable(bool on) { interactable_ = on; }
    /// Its own flag and every CanvasGroup above it.
    bool isInteractable() const;

    Color normalColor() const { return normalColor_; }
    void setNormalColor(Color c) { normalColor_ = c; }
    Color pressedColor() const { return pressedColor_; }
    void setPressedColor(Color c) { pressedColor_ = c; }
    Color disabledColor() const { return disabledColor_; }
    void setDisabledColor(Color c) { disabledColor_ = c; }

    const std::vector<ClickBinding>& onClick() const { return onClick_; }
    /// Adds a binding made in code; checks it like a file's (throws FieldError).
    void addBinding(ClickBinding binding);
    void clearBindings() { onClick_.clear(); }
    /// Code-side listeners, called after the bindings.
    void addListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
    void removeAllListeners() { listeners_.clear(); }

    /// Runs the bindings, then the listeners (whether interactable or not: callers decide).
    void click();
    /// The pointer is held down on it (and it is interactable): draw it pressed.
    bool isPressedLook() const { return pressedLook_; }
    /// The tint for drawing: disabled, pressed or normal colour.
    Color tint() const;

private:
    friend class EventSystem;
    bool interactable_ = true;
    Color normalColor_ = Color::white();
    Color pressedColor_ = Color::rgb(0xc8, 0xc8, 0xc8);
    Color disabledColor_ = Color::rgb(0xc8, 0xc8, 0xc8, 0x80);
    std::vector<ClickBinding> onClick_;
    std::vector<std::function<void()>> listeners_;
    bool pressedLook_ = false;
};

}  // namespace sluice
