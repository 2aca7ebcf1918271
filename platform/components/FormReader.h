#pragma once

#include "design/PublishedMethods.h"

class TWinControl;

// Builds `form` from the stored design of `className` (the resource of that name in
// capitals): the form's own properties, then each component in stored order, owned by the
// form and placed on it, with its properties and events bound to `methods`.
void ReadFormDesign(TWinControl& form, const char* className, const TPublishedMethods& methods);
