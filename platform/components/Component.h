#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "components/Events.h"
#include "system/Exceptions.h"
#include "system/Property.h"

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;
};

class PropertyTable;

// An object whose properties can be read from a stored design.
class TPersistent : public TObject {
public:
    // The properties a stored design may give objects of this class.
    virtual const PropertyTable& StoredProperties() const;
};

// An object with a name and an owner; the owner destroys what it owns, last created first.
class TComponent : public TPersistent {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;

    TComponent* FindComponent(const String& name) const;
    const PropertyTable& StoredProperties() const override;

    String Name;
    std::int32_t Tag = 0;

protected:
    // Frees the owned components now, before the owner's own parts go.
    void DestroyComponents();

private:
    TComponent* owner_;
    std::vector<TComponent*> components_;
};
