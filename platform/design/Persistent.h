#pragma once

#include "system/Object.h"

class PropertyTable;

// An object whose properties can be read from a stored design.
class TPersistent : public TObject {
public:
    // The properties a stored design may give objects of this class.
    virtual const PropertyTable& StoredProperties() const;
};
