#pragma once
// The checked form of a scene or template file that copies are built from: component classes and
// field readers resolved, names, tags and layers looked up, nested templates loaded.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/Assets.h"
#include "platform/engine/ComponentInfo.h"
#include "platform/engine/Math.h"

namespace sluice {

class TemplateAsset;

namespace data {

/// One field value of a component; `value` points into the file's JSON.
struct CompiledField {
    const FieldInfo* info = nullptr;
    const nlohmann::json* value = nullptr;
};

struct CompiledComponent {
    const ComponentInfo* info = nullptr;
    std::vector<CompiledField> fields;
};

/// A "set" of a template instance: one field of one component below the instance root.
struct CompiledSet {
    std::vector<std::uint32_t> steps;  ///< child indices from the instance root
    std::size_t componentIndex = 0;    ///< among the target object's components
    const ComponentInfo* component = nullptr;
    const FieldInfo* field = nullptr;
    const nlohmann::json* value = nullptr;
};

/// An object, or an instance of a template when `instanceOf` is set (then the transform, tag,
/// layer and active values are overrides and `children` are appended to the template's own).
struct CompiledNode {
    std::string name;  ///< for instances: the override, else the template root's name
    std::optional<std::string> tag;
    std::optional<int> layer;
    std::optional<bool> active;
    std::optional<Vec2> position;
    std::optional<float> rotation;
    std::optional<Vec2> scale;
    std::optional<float> z;
    std::vector<CompiledComponent> components;
    std::vector<CompiledNode> children;
    std::shared_ptr<const TemplateAsset> instanceOf;
    std::vector<CompiledSet> sets;
    int height = 1;  ///< levels of objects in a built copy, this one included
};

/// Where an object reference of a file lands: a root, then child indices.
struct RefTarget {
    std::uint32_t root = 0;
    std::vector<std::uint32_t> steps;
};

struct CompiledFile {
    std::string file;  ///< for messages: "resources/Templates/Coin.json"
    bool isTemplate = false;
    std::vector<CompiledNode> roots;  ///< a template has exactly one
    /// True once one copy was built with every value checked; later copies skip the checks.
    mutable bool checked = false;
    /// Filled by the checking build, read by later ones: where each object reference lands and
    /// the templates that fields name.
    mutable std::unordered_map<std::string, RefTarget> refs;
    /// Weak, so a template that names itself (or a template further up) does not keep itself alive.
    mutable std::unordered_map<std::string, std::weak_ptr<const TemplateAsset>> templates;
};

}  // namespace data
}  // namespace sluice
