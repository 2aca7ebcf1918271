#pragma once

#include <exception>
#include <new>
#include <string_view>

#include "components/Component.h"
#include "process/Desktop.h"
#include "process/EmergencyReserve.h"

class TCustomForm;
class TForm;

// The one application object: it owns the forms, runs the message loop and reports the
// failures that reach it.
class TApplication : public TComponent {
public:
    // Runs on `desktop`; `reserve` is held back for reporting a failure to run out of things.
    TApplication(String title, Desktop& desktop, EmergencyReserve& reserve);
    ~TApplication() override;

    // The caption of the error box; by default the executable's name without its extension.
    String Title;

    void Initialize() {}

    // Stores the new form into `reference` before its constructor runs, so that the
    // constructor can reach the form through it; on failure sets it back to null.
    template <class T>
    void CreateForm(T** reference);

    // Shows the main form and runs the message loop until the application is terminated.
    void Run();
    void Terminate();

    // The error box for `e`, modal to the whole program; returns once it is dismissed. Where
    // the box cannot be built, one line on stderr says the same.
    void ShowException(const Exception& e) noexcept;

    // What the window system hands to the layer: an event (input, a click, a tick, a resize, a
    // close) or a paint.
    enum class Delivery { Event, Paint };

    // The one way in from the window system: everything it delivers runs through here, so that
    // nothing a handler raises crosses its dispatch; returns whether the delivery completed. A
    // failed event is reported at once. A box opened inside a paint would run its own loop
    // there and repaint recursively, so a failed paint is reported only once the paint has
    // returned, and a paint that keeps failing (a window too large for the memory left) is
    // reported once until a paint succeeds again.
    template <class F>
    bool Deliver(Delivery kind, F&& deliver) noexcept {
        try {
            deliver();
        } catch (...) {
            if (kind == Delivery::Paint)
                PaintFailed();
            else
                HandleException();
            return false;
        }
        if (kind == Delivery::Paint) paintFailing_ = false;
        return true;
    }

    // How the main form is first shown; the platform's start-up sets it.
    int ShowCommand = 1;

private:
    void AddForm(TForm* form);
    // Told by the forms through the hooks that AddForm sets.
    void FormClosed(TObject* form);
    void FormDestroyed(TObject* form);
    // Reports the exception in flight: releases the mouse capture, drops an EAbort, shows
    // anything else as ShowException does. Only called from inside a catch block.
    void HandleException() noexcept;
    void Report(std::string_view message) noexcept;
    void SayOnStderr(std::string_view message) const noexcept;
    void PaintFailed() noexcept;

    Desktop& desktop_;
    EmergencyReserve& reserve_;
    TForm* mainForm_ = nullptr;
    bool terminated_ = false;
    bool paintFailing_ = false;
};

// Created by the platform's start-up before the program's entry runs.
extern TApplication* Application;

template <class T>
void TApplication::CreateForm(T** reference) {
    void* storage = ::operator new(sizeof(T));
    *reference = static_cast<T*>(storage);
    T* form;
    try {
        form = ::new (storage) T(this);
    } catch (...) {
        *reference = nullptr;
        ::operator delete(storage);
        throw;
    }
    AddForm(form);
}
