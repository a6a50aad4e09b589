#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/data/CompiledTree.h"

namespace sluice {

class TemplateLibrary;

/// Turns a scene or template file's JSON into its compiled tree, checking its structure: keys,
/// names, tags, layers, component classes and field names, templates and their "set" targets.
/// Field values are checked by the first build (TreeBuilder). Throws DataError.
class TreeCompiler final {
public:
    TreeCompiler(TemplateLibrary& library, data::CompiledFile& out) : library_(library), out_(out) {}

    /// `{"root": <object>}`
    void compileTemplate(const nlohmann::json& file);
    /// `{"name": ..., "objects": [...]}`; the name must be `expectedName`.
    void compileScene(const nlohmann::json& file, const std::string& expectedName);

    /// The children a built copy of `node` has, in order (an instance's come from its template).
    static void effectiveChildren(const data::CompiledNode& node, std::vector<const data::CompiledNode*>& out);
    static const std::vector<data::CompiledComponent>& effectiveComponents(const data::CompiledNode& node);

private:
    data::CompiledNode compileObject(const nlohmann::json& j, const std::string& parentPath, const std::string& label);
    void compileValues(const nlohmann::json& j, data::CompiledNode& n, const std::string& path);
    void compileComponents(const nlohmann::json& list, data::CompiledNode& n, const std::string& path);
    void compileSets(const nlohmann::json& list, data::CompiledNode& n, const std::string& path);
    [[noreturn]] void fail(const std::string& object, const std::string& component, const std::string& field,
                           const std::string& problem) const;

    TemplateLibrary& library_;
    data::CompiledFile& out_;
};

}  // namespace sluice
