/*
 * Supplies the empty table without a base at which a lookup ends.
 */
#include "design/Persistent.h"

#include "design/PropertyTable.h"

const PropertyTable& TPersistent::StoredProperties() const {
    static const PropertyTable table(nullptr, {});
    return table;
}
