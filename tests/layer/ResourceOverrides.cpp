// The tests' ExecutableResources: the program's own, embedded under another name, with the
// overrides of the test in their place.
#include "ResourceOverrides.h"

#include <map>
#include <string>
#include <vector>

std::span<const Resource> EmbeddedResources();

namespace {
std::map<std::string, const Resource*, std::less<>> overrides;
std::vector<Resource> current;
}  // namespace

std::span<const Resource> ExecutableResources() {
    if (overrides.empty()) return EmbeddedResources();
    current.clear();
    for (const Resource& resource : EmbeddedResources())
        if (!overrides.contains(resource.Name)) current.push_back(resource);
    for (const auto& [name, replacement] : overrides)
        if (replacement) current.push_back({name, replacement->Data});
    return current;
}

void OverrideResource(std::string_view name, const Resource* replacement) {
    overrides[std::string(name)] = replacement;
}

void ClearResourceOverrides() {
    overrides.clear();
    current.clear();
}
