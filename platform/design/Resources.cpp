/*
 * Searches linearly by exact, case-sensitive name; the first match wins.
 */
#include "design/Resources.h"

const Resource* FindResource(std::string_view name) {
    for (const Resource& resource : ExecutableResources())
        if (resource.Name == name) return &resource;
    return nullptr;
}
