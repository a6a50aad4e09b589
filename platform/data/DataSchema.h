#pragma once
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/ComponentInfo.h"

namespace sluice {

/// Writes the JSON Schemas of scene and template files from the component classes' own field
/// lists, so a designer's editor knows every class, field and value type.
class DataSchema final {
public:
    /// "scene.schema.json" and "template.schema.json".
    static std::map<std::string, nlohmann::json> files(std::vector<const ComponentInfo*> classes);
    /// The schema of one field's values.
    static nlohmann::json fieldSchema(const ComponentInfo& info, const FieldInfo& field);
};

}  // namespace sluice
