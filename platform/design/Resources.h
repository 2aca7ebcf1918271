#pragma once

#include <span>
#include <string_view>

// A named block of data carried inside the executable, such as a form's stored design.
struct Resource {
    std::string_view Name;
    std::string_view Data;
};

// The executable's resources; defined by the code generated from its resource files.
std::span<const Resource> ExecutableResources();

// The resource of that name, or null.
const Resource* FindResource(std::string_view name);
