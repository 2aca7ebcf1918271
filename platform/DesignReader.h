#pragma once

#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "Color.h"
#include "Control.h"
#include "DesignParser.h"

class TCustomForm;

// The methods a form class offers to the events of its stored design, by name.
struct TPublishedMethod {
    using Binder = std::variant<TNotifyEvent (*)(TObject*), TMouseEvent (*)(TObject*),
                                TMouseMoveEvent (*)(TObject*)>;
    const char* Name;
    Binder Bind;
};
using TPublishedMethods = std::vector<TPublishedMethod>;

template <class E>
struct EventOf;
template <class C, class... Args>
struct EventOf<void (C::*)(Args...)> {
    using Type = TEvent<Args...>;
    using Class = C;
};

// Publishes a handler of a form class under its name: `Publish<&TForm1::Button1Click>(...)`.
template <auto Method>
TPublishedMethod Publish(const char* name) {
    using Traits = EventOf<decltype(Method)>;
    using Event = typename Traits::Type;
    Event (*bind)(TObject*) = [](TObject* form) {
        return Event::template Bind<Method, typename Traits::Class>(form);
    };
    return {name, bind};
}

// Turns the values of a stored design into property values. A value of the wrong kind is
// refused with EReadError; the reader adds where it stood.
class DesignReader {
public:
    DesignReader(TObject* form, const TPublishedMethods& methods)
        : form_(form), methods_(methods) {}

    std::int32_t Integer(const DesignValue& value) const;
    bool Boolean(const DesignValue& value) const;
    String Text(const DesignValue& value) const;
    TColor Color(const DesignValue& value) const;
    TAnchors Anchors(const DesignValue& value) const;
    std::vector<String> Strings(const DesignValue& value) const;
    std::pair<std::int32_t, std::int32_t> Pair(const DesignValue& value) const;
    // An identifier from `allowed`, such as a character set's name.
    String Identifier(const DesignValue& value,
                      std::initializer_list<std::string_view> allowed) const;
    // A set that must hold nothing, such as a font style this layer does not draw.
    void EmptySet(const DesignValue& value) const;

    template <class E>
    E Event(const DesignValue& value) const {
        auto* binder = std::get_if<E (*)(TObject*)>(FindMethod(value));
        if (!binder) throw EReadError("Method " + value.text + " does not fit this event");
        return (*binder)(form_);
    }

private:
    const TPublishedMethod::Binder* FindMethod(const DesignValue& value) const;

    TObject* form_;
    const TPublishedMethods& methods_;
};

// Builds `form` from the stored design of `className` (the resource of that name in
// capitals): the form's own properties, then each component in stored order, owned by the
// form and placed on it, with its properties and events bound to `methods`.
void ReadFormDesign(TCustomForm& form, const char* className, const TPublishedMethods& methods);
