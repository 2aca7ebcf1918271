/*
 * Keeps the ownership tree: a component enters its owner's list when constructed and leaves it
 * when destroyed.
 */
#include "components/Component.h"

#include <algorithm>

#include "design/PropertyTable.h"

TComponent::TComponent(TComponent* owner) : owner_(owner) {
    if (owner_) owner_->components_.push_back(this);
}

TComponent::~TComponent() {
    DestroyComponents();
    if (owner_) std::erase(owner_->components_, this);
}

// Searches directly owned components only; where names repeat, the first created wins.
TComponent* TComponent::FindComponent(const String& name) const {
    auto it = std::find_if(components_.begin(), components_.end(),
                           [&](TComponent* c) { return c->Name == name; });
    return it == components_.end() ? nullptr : *it;
}

// The loop ends only because each deleted component's destructor erases it from this list.
void TComponent::DestroyComponents() {
    while (!components_.empty()) delete components_.back();
}

const PropertyTable& TComponent::StoredProperties() const {
    static const PropertyTable table(
        &TPersistent::StoredProperties(),
        {Stored<&DesignValueReader::Integer, &TComponent::Tag>("Tag")});
    return table;
}
