#pragma once
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace sluice {

class Component;
class SceneObject;
struct TemplateRef;

/// A field value that does not fit its declaration. The loader adds file, object and field.
class FieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// What a field reader needs from the loader: references to other objects of the same file are
/// settled once the whole tree exists; templates, sprites and sounds are looked up by name.
class FieldContext {
public:
    virtual ~FieldContext() = default;
    /// `settle` is called with the object at `path` (relative to the file's root) once the tree is
    /// built; it may throw FieldError. A path that names nothing is an error of the field.
    virtual void deferObject(const std::string& path, std::function<void(SceneObject&)> settle) = 0;
    virtual TemplateRef loadTemplate(const std::string& path) = 0;
    virtual void checkSprite(const std::string& name) = 0;
    virtual void checkSound(const std::string& name) = 0;
};

/// The argument of a bound operation: none, int, float or string.
using OpArg = std::variant<std::monostate, int, float, std::string>;
enum class OpArgKind { None, Int, Float, String };

struct FieldInfo {
    std::string name;
    std::string type;  ///< for schemas and messages: "int", "float", "object", "Image", "int[]" ...
    std::function<void(Component&, const nlohmann::json&, FieldContext&)> read;
};

struct OpInfo {
    std::string name;
    OpArgKind arg = OpArgKind::None;
    std::function<void(Component&, const OpArg&)> call;
};

/// One component class: how to make it, its fields and its bindable operations.
/// The hooks a class overrides (ComponentInfo::hooks): the engine calls only those, and hands
/// contacts only to objects with a component that hears them.
enum ComponentHook : unsigned char { kHearsBegin = 1, kHearsPersist = 2, kHasUpdate = 4, kHasFixedUpdate = 8 };

struct ComponentInfo {
    std::string name;
    unsigned char hooks = 0;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;

    const FieldInfo* field(std::string_view n) const {
        for (auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
    const OpInfo* op(std::string_view n) const {
        for (auto& o : ops)
            if (o.name == n) return &o;
        return nullptr;
    }
};

/// Every component class, by name. Classes add themselves through SLUICE_COMPONENT.
class ComponentRegistry final {
public:
    static void add(const ComponentInfo* info);
    static const ComponentInfo* find(std::string_view name);
    static std::vector<const ComponentInfo*> all();
};

}  // namespace sluice
