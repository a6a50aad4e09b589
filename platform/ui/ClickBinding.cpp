/*
 * Reads a button's click call from JSON, checks it, and makes it later by name. read() checks the
 * class, operation and argument at once against the registry, but leaves the target to a deferred
 * step that runs checkTarget() before storing the reference. invoke() looks the receiver up afresh
 * on each click, so a target gone since loading gives a log line and false.
 */
#include "platform/ui/ClickBinding.h"

#include "platform/engine/Log.h"

namespace sluice {
namespace {
const char* kindName(OpArgKind k) {
    switch (k) {
        case OpArgKind::None: return "no argument";
        case OpArgKind::Int: return "an int";
        case OpArgKind::Float: return "a float";
        case OpArgKind::String: return "a string";
    }
    return "?";
}
}  // namespace

void ClickBinding::checkOp() {
    const ComponentInfo* info = ComponentRegistry::find(component);
    if (!info) throw FieldError("unknown component class " + component);
    const OpInfo* o = info->op(op);
    if (!o) throw FieldError(component + " has no operation " + op);
    // Relies on the alternatives of OpArg standing in the same order as the values of OpArgKind;
    // reordering one alone breaks the check.
    auto given = static_cast<OpArgKind>(arg.index());
    // Only this direction converts: 3 becomes 3.0f for a float operation, while a float given to
    // an int operation is refused below.
    if (given == OpArgKind::Int && o->arg == OpArgKind::Float) {
        arg = static_cast<float>(std::get<int>(arg));
        given = OpArgKind::Float;
    }
    if (given != o->arg)
        throw FieldError(component + "." + op + " takes " + kindName(o->arg) + ", the binding gives " + kindName(given));
}

void ClickBinding::checkTarget(const SceneObject& o) const {
    for (auto& c : o.components())
        if (c->info().name == component) return;
    throw FieldError("object " + o.path() + " has no " + component + " for " + op);
}

Component* ClickBinding::receiver() const {
    SceneObject* o = target.get();
    if (!o) return nullptr;
    for (auto& c : o->components())
        if (c->info().name == component) return c.get();
    return nullptr;
}

bool ClickBinding::invoke() const {
    Component* c = receiver();
    if (!c) {
        Log::write("Click on " + component + "." + op + " went nowhere: " +
                   (target ? target->path() + " has no " + component : std::string("the target is gone")));
        return false;
    }
    if (!c->call(op, arg)) {
        Log::write("Click on " + component + "." + op + " does not fit the operation");
        return false;
    }
    return true;
}

void FieldCodec<ClickBinding>::read(const json& j, ClickBinding& out, FieldContext& ctx) {
    if (!j.is_object()) detail::wrongType("a click binding {target, component, op, arg}", j);
    // Refusing unknown keys keeps a misspelt "arg" from passing as a binding without an argument.
    for (auto& [key, v] : j.items())
        if (key != "target" && key != "component" && key != "op" && key != "arg")
            throw FieldError("unknown key " + key + " in a click binding");
    auto text = [&](const char* key) {
        auto it = j.find(key);
        if (it == j.end() || !it->is_string() || it->get<std::string>().empty())
            throw FieldError(std::string("a click binding needs \"") + key + "\" (a name)");
        return it->get<std::string>();
    };
    std::string path = text("target");
    out.component = text("component");
    out.op = text("op");
    out.arg = {};
    if (auto it = j.find("arg"); it != j.end() && !it->is_null()) {
        // Integers are tested first because is_number() is true for them too: 3 becomes an int,
        // 3.0 a float.
        if (it->is_number_integer()) {
            // Read wide so the range test comes before the narrowing: 3000000000 is refused.
            auto v = it->get<long long>();
            if (v < INT32_MIN || v > INT32_MAX) throw FieldError("click argument out of range");
            out.arg = static_cast<int>(v);
        } else if (it->is_number()) {
            out.arg = it->get<float>();
        } else if (it->is_string()) {
            out.arg = it->get<std::string>();
        } else {
            throw FieldError(std::string("a click argument is a number or a string, got ") + it->type_name());
        }
    }
    // Has to follow the argument parsing, since it may turn the int in out.arg into a float.
    out.checkOp();
    // The lambda holds a reference to out, so the binding must stay at the same address until the
    // deferred step has run.
    ctx.deferObject(path, [&out](SceneObject& o) {
        out.checkTarget(o);
        out.target.reset(&o);
    });
}

}  // namespace sluice
