/*
 * Searches a class's own properties, then each base table in turn, so a derived entry hides a base
 * entry of the same name.
 */
#include "design/PropertyTable.h"

#include <algorithm>

const StoredProperty* PropertyTable::Find(std::string_view name) const {
    for (const PropertyTable* table = this; table; table = table->base_) {
        auto it = std::find_if(table->own_.begin(), table->own_.end(),
                               [&](const StoredProperty& p) { return p.Name == name; });
        if (it != table->own_.end()) return &*it;
    }
    return nullptr;
}
