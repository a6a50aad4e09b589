/*
 * Runs a click as bindings first and code listeners second, and picks the tint from the button's
 * state and the groups above it.
 */
#include "platform/ui/Button.h"

#include "platform/ui/CanvasGroup.h"

namespace sluice {

SLUICE_DESCRIBE(Button) {
    d.field("interactable", &Button::interactable_);
    d.field("normalColor", &Button::normalColor_);
    d.field("pressedColor", &Button::pressedColor_);
    d.field("disabledColor", &Button::disabledColor_);
    d.field("onClick", &Button::onClick_);
}

bool Button::isInteractable() const { return interactable_ && CanvasGroup::interactableAt(object()); }

void Button::addBinding(ClickBinding binding) {
    // The checks come before the push, so a binding that throws leaves the list as it was.
    binding.checkOp();
    if (!binding.target) throw FieldError("a click binding needs a target");
    binding.checkTarget(*binding.target);
    onClick_.push_back(std::move(binding));
}

void Button::click() {
    // Copies: a call may change this button's bindings or listeners.
    auto bindings = onClick_;
    for (auto& b : bindings) b.invoke();
    // Copied after the bindings ran, so a listener added by a binding is called in this click,
    // while one added by a listener waits for the next.
    auto listeners = listeners_;
    for (auto& fn : listeners)
        if (fn) fn();
}

Color Button::tint() const {
    if (!isInteractable()) return disabledColor_;
    return pressedLook_ ? pressedColor_ : normalColor_;
}

}  // namespace sluice
