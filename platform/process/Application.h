#pragma once

#include <exception>
#include <functional>
#include <new>
#include <string_view>

#include "components/Component.h"

class TCustomForm;
class TForm;
class QWidget;

// The one application object: it owns the forms, runs the message loop and reports the
// failures that reach it.
class TApplication : public TComponent {
public:
    explicit TApplication(String title);
    ~TApplication() override;

    // The caption of the error box; by default the executable's name without its extension.
    String Title;
    TForm* MainForm() const { return mainForm_; }
    // Told by a form that is going away.
    void FormDestroyed(TCustomForm* form);

    void Initialize() {}

    // Stores the new form into `reference` before its constructor runs, so that the
    // constructor can reach the form through it; on failure sets it back to null.
    template <class T>
    void CreateForm(T** reference);

    // Shows the main form and runs the message loop until the application is terminated.
    void Run();
    void Terminate();
    bool Terminated() const { return terminated_; }

    // The error box for `e`, modal to the whole program; returns once it is dismissed. Where
    // the box cannot be built, one line on stderr says the same.
    void ShowException(const Exception& e) noexcept;

    // Reports the exception in flight: releases the mouse capture, drops an EAbort, shows
    // anything else as ShowException does. Only call it from inside a catch block.
    void HandleException() noexcept;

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

    // Replaces the error box, for running without anyone to dismiss it.
    using ErrorBoxPresenter = std::function<void(const String& caption, const String& text)>;
    void SetErrorBoxPresenter(ErrorBoxPresenter presenter) { presenter_ = std::move(presenter); }

    // How the main form is first shown; the platform's start-up sets it.
    int ShowCommand = 1;

private:
    void AddForm(TForm* form);
    void Report(std::string_view message) noexcept;
    void ShowErrorBox(const String& text);
    QWidget* BoxOwner() const;
    void SayOnStderr(std::string_view message) const noexcept;
    void PaintFailed() noexcept;

    TForm* mainForm_ = nullptr;
    bool terminated_ = false;
    bool paintFailing_ = false;
    ErrorBoxPresenter presenter_;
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
