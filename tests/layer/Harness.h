#pragma once

#include <gtest/gtest.h>
#include <QApplication>
#include <QTest>
#include <QWindow>
#include <vector>

#include <functional>

#include "components/Form.h"
#include "process/Application.h"
#include "qt/NativeWidget.h"
#include "qt/QtDesktop.h"

// One error box as the program would have shown it.
struct ShownBox {
    String caption;
    String text;
    TControl* captureWhenShown;
};

// The boxes shown so far; the tests answer each at once.
std::vector<ShownBox>& ShownBoxes();
// The error box the tests put in the program's place: it notes the box and answers it.
void NoteBox(const String& caption, const String& text);

// The desktop of the tests: the error box is NoteBox unless a test puts another in its place,
// or none, for the real one.
class TestDesktop final : public QtDesktop {
public:
    using Box = std::function<void(const String& caption, const String& text)>;
    void SetBox(Box box) { box_ = std::move(box); }
    void QuitLoop() override {
        ++Quits;
        QtDesktop::QuitLoop();
    }
    int Quits = 0;  // how often the application ended the loop
    void ShowErrorBox(const String& caption, const String& text, NativeForm* main) override {
        if (box_)
            box_(caption, text);
        else
            QtDesktop::ShowErrorBox(caption, text, main);
    }

private:
    Box box_ = NoteBox;
};
TestDesktop& TheDesktop();

// The window behind a form or a windowed control.
inline QWidget* WidgetOf(const TWinControl* control) {
    return WidgetOf(control->Native());
}

// Real input through the window system's queue, in the form's client pixels, so that it takes
// the same road as a user's: grabs, routing and all.
class Mouse {
public:
    explicit Mouse(TCustomForm* form) : window_(WidgetOf(form)->windowHandle()) {}

    void Press(TPoint at, Qt::MouseButton button = Qt::LeftButton) {
        held_ |= button;
        Send(QEvent::MouseButtonPress, at, button);
    }
    void Release(TPoint at, Qt::MouseButton button = Qt::LeftButton) {
        held_ &= ~button;
        Send(QEvent::MouseButtonRelease, at, button);
    }
    void Move(TPoint at) { Send(QEvent::MouseMove, at, Qt::NoButton); }
    // Two clicks in quick succession at one place, which the window system makes a double-click.
    void DoubleClick(TPoint at) {
        for (int i = 0; i < 2; ++i) {
            gap_ = 10;
            Press(at);
            gap_ = 10;
            Release(at);
        }
    }
    void Drag(std::initializer_list<TPoint> path, Qt::MouseButton button = Qt::LeftButton) {
        auto it = path.begin();
        Press(*it, button);
        for (++it; it != path.end(); ++it) Move(*it);
        Release(*(path.end() - 1), button);
    }

    // A press, moves and the release at positions between logical pixels, as a screen of
    // higher density reports them.
    void DragThrough(std::initializer_list<QPointF> path) {
        auto it = path.begin();
        held_ |= Qt::LeftButton;
        Send(QEvent::MouseButtonPress, *it, Qt::LeftButton);
        for (++it; it != path.end(); ++it) Send(QEvent::MouseMove, *it, Qt::NoButton);
        held_ &= ~Qt::LeftButton;
        Send(QEvent::MouseButtonRelease, *(path.end() - 1), Qt::LeftButton);
    }

private:
    void Send(QEvent::Type type, TPoint at, Qt::MouseButton button) {
        Send(type, QPointF(at.X, at.Y), button);
    }
    void Send(QEvent::Type type, QPointF at, Qt::MouseButton button);

    QWindow* window_;
    Qt::MouseButtons held_;
    int gap_ = 10000;  // milliseconds before the next event
};

// Lets queued events, timers and repaints run for a while.
inline void Pump(int ms = 0) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (ms > 0) QTest::qWait(ms);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}
