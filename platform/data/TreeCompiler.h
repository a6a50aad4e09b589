#pragma once
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/data/CompiledTree.h"

namespace sluice {

class TemplateLibrary;

/// Turns a scene or template file's JSON into its compiled tree, checking its structure: keys,
/// names, tags, layers, component classes and field names, templates and their "set" targets.
/// Field values are checked by the first build (TreeBuilder). Throws DataError.
class TreeCompiler final {
public:
    /// How deep objects may nest, templates' trees included: far past any level, well short of
    /// what the builders' recursion can take.
    static constexpr int kMaxDepth = 64;
    /// The largest position, rotation, scale or z an object may have.
    static constexpr double kMaxCoordinate = 1e4;

    TreeCompiler(TemplateLibrary& library, data::CompiledFile& out) : library_(library), out_(out) {}

    /// `{"root": <object>}`
    void compileTemplate(const nlohmann::json& file);
    /// `{"name": ..., "objects": [...]}`; the name must be `expectedName`.
    void compileScene(const nlohmann::json& file, const std::string& expectedName);

    /// The children a built copy of `node` has, in order (an instance's come from its template).
    static void effectiveChildren(const data::CompiledNode& node, std::vector<const data::CompiledNode*>& out);
    static const std::vector<data::CompiledComponent>& effectiveComponents(const data::CompiledNode& node);

private:
    data::CompiledNode compileObject(const nlohmann::json& j, const std::string& parentPath, const std::string& label,
                                     int depth);
    void compileValues(const nlohmann::json& j, data::CompiledNode& n, const std::string& path);
    void compileComponents(const nlohmann::json& list, data::CompiledNode& n, const std::string& path);
    void compileSets(const nlohmann::json& list, data::CompiledNode& n, const std::string& path);
    [[noreturn]] void fail(const std::string& object, const std::string& component, const std::string& field,
                           const std::string& problem) const;

    TemplateLibrary& library_;
    data::CompiledFile& out_;
};

}  // namespace sluice
