/*
 * Keeps the ownership tree: a component enters its owner's list when built and leaves it when
 * destroyed, so an owned component may be deleted on its own without leaving a stale pointer.
 */
#include "Component.h"

#include <algorithm>

#include "DesignReader.h"

TComponent::TComponent(TComponent* owner) : owner_(owner) {
    if (owner_) owner_->components_.push_back(this);
}

TComponent::~TComponent() {
    DestroyComponents();
    if (owner_) std::erase(owner_->components_, this);
}

TComponent* TComponent::FindComponent(const String& name) const {
    auto it = std::find_if(components_.begin(), components_.end(),
                           [&](TComponent* c) { return c->Name == name; });
    return it == components_.end() ? nullptr : *it;
}

// The destructor of each component erases it from this list, which is what ends the loop.
void TComponent::DestroyComponents() {
    while (!components_.empty()) delete components_.back();
}

bool TPersistent::ReadProperty(const DesignProperty&, DesignReader&) {
    return false;
}

bool TComponent::ReadProperty(const DesignProperty& property, DesignReader& reader) {
    if (property.name == "Tag") return Tag = reader.Integer(property.value), true;
    return false;
}
