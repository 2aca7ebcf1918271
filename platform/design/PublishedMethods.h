#pragma once

#include <variant>
#include <vector>

#include "system/Events.h"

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
