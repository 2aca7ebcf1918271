/*
 * Holds the process's current window system as a pointer it does not own, and throws when none is
 * set.
 */
#include "components/WindowSystem.h"

#include "system/Exceptions.h"

namespace {
WindowSystem* current = nullptr;
}  // namespace

void SetWindowSystem(WindowSystem* windowSystem) {
    current = windowSystem;
}

WindowSystem& CurrentWindowSystem() {
    if (!current) throw EInvalidOperation("No window system to make windows in");
    return *current;
}
