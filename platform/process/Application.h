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
    void HandleException(TObject* sender) noexcept;

    // Runs a delivery from the window system, so that nothing it raises crosses the window
    // system's dispatch.
    template <class F>
    void Guarded(TObject* sender, F&& deliver) noexcept {
        try {
            deliver();
        } catch (...) {
            HandleException(sender);
        }
    }

    // Runs a paint from the window system; returns whether it completed. A box opened inside a
    // paint would run its own loop there and repaint recursively, so a failure is reported only
    // once the paint has returned, and a paint that keeps failing (a window too large for the
    // memory left) is reported once until a paint succeeds again.
    template <class F>
    bool GuardedPaint(F&& paint) noexcept {
        try {
            if (PaintFault) PaintFault();
            paint();
            paintFailing_ = false;
            return true;
        } catch (...) {
            PaintFailed();
            return false;
        }
    }

    // Runs at the start of every guarded paint; a test makes paints fail through it.
    std::function<void()> PaintFault;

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
