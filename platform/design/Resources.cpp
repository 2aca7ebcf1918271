#include "design/Resources.h"

#include <map>
#include <string>

namespace {
std::map<std::string, const Resource*, std::less<>>& Overrides() {
    static std::map<std::string, const Resource*, std::less<>> overrides;
    return overrides;
}
}  // namespace

const Resource* FindResource(std::string_view name) {
    auto& overrides = Overrides();
    if (auto it = overrides.find(name); it != overrides.end()) return it->second;
    for (const Resource& resource : ExecutableResources())
        if (resource.Name == name) return &resource;
    return nullptr;
}

void OverrideResource(std::string_view name, const Resource* replacement) {
    Overrides()[std::string(name)] = replacement;
}

void ClearResourceOverrides() {
    Overrides().clear();
}
