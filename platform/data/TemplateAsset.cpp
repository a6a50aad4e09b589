/*
 * Takes over a template's parsed JSON and prepares an empty compiled tree marked as a template.
 */
#include "platform/data/TemplateAsset.h"

namespace sluice {

TemplateAsset::TemplateAsset(std::string path, std::string file, nlohmann::json source)
    : path_(std::move(path)), source_(std::move(source)) {
    compiled_.file = std::move(file);
    compiled_.isTemplate = true;
}

}  // namespace sluice
