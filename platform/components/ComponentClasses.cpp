#include "components/ComponentClasses.h"

#include <map>
#include <string>

namespace {
// Built at its first use, as units register their classes before main in any order.
std::map<std::string, ComponentFactory, std::less<>>& Classes() {
    static std::map<std::string, ComponentFactory, std::less<>> classes;
    return classes;
}
}  // namespace

bool RegisterComponentClass(std::string_view name, ComponentFactory factory) {
    Classes()[std::string(name)] = factory;
    return true;
}

ComponentFactory FindComponentClass(std::string_view name) {
    auto it = Classes().find(name);
    return it == Classes().end() ? nullptr : it->second;
}
