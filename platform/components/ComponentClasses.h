#pragma once

#include <string_view>

class TComponent;

// The component classes that a stored design may name. Each class makes itself known from its
// own unit, so that whoever builds forms needs to know none of them. The linker takes a unit of
// the layer's library only when the program uses its class, as a form does through its
// published fields; a class that nothing uses is not known.
using ComponentFactory = TComponent* (*)(TComponent* owner);

// Returns true, so that a unit can register its class in the initializer of a constant.
bool RegisterComponentClass(std::string_view name, ComponentFactory factory);
// Null for a name that no class has registered.
ComponentFactory FindComponentClass(std::string_view name);

template <class T>
bool RegisterComponentClass(std::string_view name) {
    return RegisterComponentClass(name,
                                  [](TComponent* owner) -> TComponent* { return new T(owner); });
}
