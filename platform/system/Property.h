#pragma once

#include <type_traits>

// A property reads and writes like a field, `Image1->Left = 5`, but goes through the owner's
// accessors, so that writing one can move a control or repaint it. Properties without side
// effects are plain fields; the two read and write alike.
template <class Owner, class T, T (Owner::*Get)() const, void (Owner::*Set)(T)>
class Property {
public:
    explicit Property(Owner* owner) : owner_(owner) {}
    Property(const Property&) = delete;

    operator T() const { return (owner_->*Get)(); }
    T operator()() const { return (owner_->*Get)(); }

    Property& operator=(T value) {
        (owner_->*Set)(value);
        return *this;
    }
    Property& operator=(const Property& other) { return *this = T(other); }

    T operator->() const
        requires std::is_pointer_v<T>
    {
        return (owner_->*Get)();
    }

private:
    Owner* owner_;
};

// A property that can only be read; its getter may change the owner, as the first read of an
// image's canvas gives it a bitmap.
template <class Owner, class T, auto Get>
class ReadOnlyProperty {
public:
    explicit ReadOnlyProperty(Owner* owner) : owner_(owner) {}
    ReadOnlyProperty(const ReadOnlyProperty&) = delete;
    ReadOnlyProperty& operator=(const ReadOnlyProperty&) = delete;

    operator T() const { return (owner_->*Get)(); }
    T operator()() const { return (owner_->*Get)(); }

    T operator->() const
        requires std::is_pointer_v<T>
    {
        return (owner_->*Get)();
    }

private:
    Owner* owner_;
};
