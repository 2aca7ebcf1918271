#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Exceptions.h"
#include "Property.h"

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;
};

// A method bound to its object, as an event property holds it. Binding and calling never
// allocate.
template <class... Args>
class TEvent {
public:
    TEvent() = default;

    template <auto Method, class C>
    static TEvent Bind(TObject* object) {
        TEvent event;
        event.object_ = object;
        event.thunk_ = [](TObject* self, Args... args) {
            (static_cast<C*>(self)->*Method)(args...);
        };
        return event;
    }

    explicit operator bool() const { return thunk_ != nullptr; }
    void operator()(Args... args) const { thunk_(object_, args...); }

private:
    TObject* object_ = nullptr;
    void (*thunk_)(TObject*, Args...) = nullptr;
};

using TNotifyEvent = TEvent<TObject*>;

class DesignReader;
struct DesignProperty;

// An object whose properties can be read from a stored design.
class TPersistent : public TObject {
public:
    // Takes one property of the stored design; false when there is no such property.
    virtual bool ReadProperty(const DesignProperty& property, DesignReader& reader);
};

// An object with a name and an owner; the owner destroys what it owns, last created first.
class TComponent : public TPersistent {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;

    TComponent* Owner() const { return owner_; }
    const std::vector<TComponent*>& Components() const { return components_; }
    TComponent* FindComponent(const String& name) const;
    bool ReadProperty(const DesignProperty& property, DesignReader& reader) override;

    String Name;
    std::int32_t Tag = 0;

protected:
    // Frees the owned components now, before the owner's own parts go.
    void DestroyComponents();

private:
    TComponent* owner_;
    std::vector<TComponent*> components_;
};
