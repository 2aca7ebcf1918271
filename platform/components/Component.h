#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "design/Persistent.h"
#include "system/Events.h"
#include "system/Exceptions.h"
#include "system/Property.h"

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
