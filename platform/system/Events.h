#pragma once

#include <cstdint>

#include "system/Object.h"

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

enum TMouseButton { mbLeft, mbRight, mbMiddle };

// The keys and buttons held during a mouse event.
enum TShiftFlag : std::uint8_t {
    ssShift = 1,
    ssAlt = 2,
    ssCtrl = 4,
    ssLeft = 8,
    ssRight = 16,
    ssMiddle = 32,
    ssDouble = 64,
};
struct TShiftState {
    std::uint8_t Flags = 0;
};

using TMouseEvent = TEvent<TObject*, TMouseButton, TShiftState, int, int>;
using TMouseMoveEvent = TEvent<TObject*, TShiftState, int, int>;
