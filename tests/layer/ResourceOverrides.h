#pragma once

#include <string_view>

#include "design/Resources.h"

// Puts another resource in the place of the one of that name, or hides it when given null, so
// that the program can be tried with another design. The replacement is read afresh at each
// look-up, and must live until the overrides are cleared.
void OverrideResource(std::string_view name, const Resource* replacement);
void ClearResourceOverrides();
