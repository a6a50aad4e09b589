/*
 * Keeps a process-wide map from class name to description, which holds pointers only, so each
 * description must outlive its entry.
 */
#include "platform/engine/ComponentInfo.h"

#include <map>

namespace sluice {
namespace {
std::map<std::string, const ComponentInfo*, std::less<>>& registry() {
    // Built on first use, because classes register during static initialisation, whose order
    // across source files is not fixed.
    static std::map<std::string, const ComponentInfo*, std::less<>> r;
    return r;
}
}  // namespace

void ComponentRegistry::add(const ComponentInfo* info) {
    auto [it, fresh] = registry().emplace(info->name, info);
    // Adding the same description again is harmless.
    if (!fresh && it->second != info) throw std::logic_error("component class registered twice: " + info->name);
}

const ComponentInfo* ComponentRegistry::find(std::string_view name) {
    auto it = registry().find(name);
    return it == registry().end() ? nullptr : it->second;
}

std::vector<const ComponentInfo*> ComponentRegistry::all() {
    std::vector<const ComponentInfo*> v;
    for (auto& [n, i] : registry()) v.push_back(i);
    return v;
}

}  // namespace sluice
