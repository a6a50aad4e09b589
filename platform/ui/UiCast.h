#pragma once
#include <type_traits>
#include <typeinfo>

#include "platform/engine/Component.h"

namespace sluice::ui_detail {

/// `c` as the final class T, or nullptr. Layout and hit tests ask this for every component up
/// every tree each frame; for a final class the exact type check says the same as dynamic_cast
/// at a fraction of its cost.
template <class T>
T* as(Component* c) {
    static_assert(std::is_final_v<T>);
    return c && typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
}
template <class T>
const T* as(const Component* c) {
    return as<T>(const_cast<Component*>(c));
}

}  // namespace sluice::ui_detail
