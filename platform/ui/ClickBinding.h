#pragma once
#include <string>

#include "platform/engine/Describe.h"

namespace sluice {

/// One call a Button makes when clicked: operation `op` of the first `component` on `target`,
/// with `arg`. In a file: {"target": "Canvas/Panel", "component": "ClassName", "op": "OpName",
/// "arg": 3}; a JSON integer is an int, any other number a float, a string a string, no "arg"
/// none. An int given to an op that takes a float becomes that float.
struct ClickBinding {
    Ref<SceneObject> target;
    std::string component;
    std::string op;
    OpArg arg;

    /// Checks that the class and its op with this argument exist (turning an int into the float the
    /// op wants); throws FieldError.
    void checkOp();
    /// Checks that `o` carries the class; throws FieldError.
    void checkTarget(const SceneObject& o) const;
    /// The first component of the class on the target, or nullptr.
    Component* receiver() const;
    /// Makes the call; false (and a log line) when the target or its component is gone.
    bool invoke() const;
};

/// Reads a binding; the target is settled once the file's tree exists.
template <>
struct FieldCodec<ClickBinding> {
    static constexpr const char* type = "click";
    static void read(const json& j, ClickBinding& out, FieldContext& ctx);
};

}  // namespace sluice
