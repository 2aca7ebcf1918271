#pragma once

#include <functional>
#include <initializer_list>
#include <string_view>
#include <type_traits>
#include <vector>

#include "design/DesignValueReader.h"

class TPersistent;

// One property of a stored design: its name, and how its value is read into an object.
struct StoredProperty {
    std::string_view Name;
    void (*Read)(TPersistent& object, const core::DesignValue& value,
                 const DesignValueReader& values);
};

// The stored properties of a class, its own first, then those of its base class.
class PropertyTable {
public:
    PropertyTable(const PropertyTable* base, std::initializer_list<StoredProperty> own)
        : base_(base), own_(own) {}

    // Null when the class has no property of that name.
    const StoredProperty* Find(std::string_view name) const;

private:
    const PropertyTable* base_;
    std::vector<StoredProperty> own_;
};

namespace stored_property {
template <class T>
struct ClassOf;
template <class C, class M>
struct ClassOf<M C::*> {
    using Type = C;
};
template <class C, class V>
struct ClassOf<void (*)(C&, V)> {
    using Type = C;
};
}  // namespace stored_property

// A property whose value `Kind` reads, a member of DesignValueReader or a function of it and
// the value, and hands to `Target`: a field, a setter, or a function of the object and the
// value.
template <auto Kind, auto Target>
StoredProperty Stored(std::string_view name) {
    using Class = typename stored_property::ClassOf<decltype(Target)>::Type;
    return {name, [](TPersistent& object, const core::DesignValue& value,
                     const DesignValueReader& values) {
                auto& self = static_cast<Class&>(object);
                if constexpr (std::is_member_object_pointer_v<decltype(Target)>)
                    self.*Target = std::invoke(Kind, values, value);
                else
                    std::invoke(Target, self, std::invoke(Kind, values, value));
            }};
}

// A property that a class accepts and does without: `Kind` reads the value, refusing what it
// cannot read and any value that would ask for more than the class does (a stretched picture,
// a bold font), and the value goes nowhere.
template <auto Kind>
StoredProperty Checked(std::string_view name) {
    return {name, [](TPersistent&, const core::DesignValue& value,
                     const DesignValueReader& values) { std::invoke(Kind, values, value); }};
}
