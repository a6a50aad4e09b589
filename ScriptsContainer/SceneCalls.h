#pragma once
// Showing and hiding the menus' scene objects. Each call is skipped when the scene leaves the
// object (or the named child) out.
#include <string_view>

#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

namespace SceneCalls {

inline void setActive(const sluice::Ref<sluice::SceneObject>& object, bool on) {
    if (object) object->setActive(on);
}

/// Shows or hides the child of `parent` named `name`.
inline void setChildActive(sluice::SceneObject* parent, std::string_view name, bool on) {
    if (!parent) return;
    if (auto* child = parent->childByName(name)) child->setActive(on);
}

}  // namespace SceneCalls
