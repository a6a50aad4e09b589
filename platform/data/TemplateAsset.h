#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "platform/data/CompiledTree.h"

namespace sluice {

/// A template file ("Templates/Coin"), parsed and checked once; instances are built from its
/// compiled tree by DataLoader::build.
class TemplateAsset final {
public:
    TemplateAsset(std::string path, std::string file, nlohmann::json source);
    TemplateAsset(const TemplateAsset&) = delete;
    TemplateAsset& operator=(const TemplateAsset&) = delete;

    /// Resource path without ".json".
    const std::string& path() const { return path_; }
    /// How messages name the file: "resources/Templates/Coin.json".
    const std::string& file() const { return compiled_.file; }
    /// The file as parsed; the compiled tree points into it.
    const nlohmann::json& source() const { return source_; }
    const data::CompiledFile& compiled() const { return compiled_; }
    data::CompiledFile& compiled() { return compiled_; }
    const data::CompiledNode& root() const { return compiled_.roots.front(); }

private:
    std::string path_;
    nlohmann::json source_;
    data::CompiledFile compiled_;
};

}  // namespace sluice
