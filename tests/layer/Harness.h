#pragma once

#include <gtest/gtest.h>
#include <QApplication>
#include <QTest>
#include <QWindow>
#include <vector>

#include <functional>
#include <map>
#include <ostream>
#include <string>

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

// The kinds of input that draw: the mouse, a finger on a touch screen and a pen on a tablet.
enum class InputKind { Mouse, Touch, Pen };
const char* NameOf(InputKind kind);
inline void PrintTo(InputKind kind, std::ostream* out) {
    *out << NameOf(kind);
}
// Names a case of a test over input kinds.
struct KindName {
    std::string operator()(const testing::TestParamInfo<InputKind>& info) const {
        return NameOf(info.param);
    }
};
constexpr InputKind kInputKinds[] = {InputKind::Mouse, InputKind::Touch, InputKind::Pen};

// Real input through the window system's queue, in the form's client pixels, so that it takes
// the same road as a user's: grabs, routing and all. A finger or a pen stands in for the left
// button: its press is the finger or the pen's tip touching, its release lifting it; a move
// while neither touches is a finger's nothing and a pen's hovering.
class Mouse {
public:
    explicit Mouse(TCustomForm* form, InputKind kind = InputKind::Mouse)
        : window_(WidgetOf(form)->windowHandle()), kind_(kind) {}

    void Press(TPoint at, Qt::MouseButton button = Qt::LeftButton) { Send(kPress, at, button); }
    void Release(TPoint at, Qt::MouseButton button = Qt::LeftButton) { Send(kRelease, at, button); }
    void Move(TPoint at) { Send(kMove, at, Qt::NoButton); }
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
        Send(kPress, *it, Qt::LeftButton);
        for (++it; it != path.end(); ++it) Send(kMove, *it, Qt::NoButton);
        Send(kRelease, *(path.end() - 1), Qt::LeftButton);
    }

    // A finger of its own beside the one that stands in for the button (touch only).
    void Finger(int id, QEventPoint::State state, TPoint at);
    // What the pen reports beside its position (pen only): none of it is to matter.
    void SetPen(qreal pressure, int xTilt, int yTilt, Qt::MouseButtons barrel) {
        pressure_ = pressure;
        xTilt_ = xTilt;
        yTilt_ = yTilt;
        barrel_ = barrel;
    }

private:
    enum Step { kPress, kMove, kRelease };
    void Send(Step step, TPoint at, Qt::MouseButton button) {
        Send(step, QPointF(at.X, at.Y), button);
    }
    void Send(Step step, QPointF at, Qt::MouseButton button);
    void SendTouch();
    // Where the window system puts a point of the window on the screen: in device pixels, and
    // as a touch screen's contact point comes to Qt.
    QPointF OnScreenInDevicePixels(QPointF local) const;
    QPointF TouchOnScreen(QPointF local) const;

    QWindow* window_;
    InputKind kind_;
    Qt::MouseButtons held_;
    int gap_ = 10000;  // milliseconds before the next event
    std::map<int, QEventPoint> fingers_;
    qreal pressure_ = 0.5;
    int xTilt_ = 0;
    int yTilt_ = 0;
    Qt::MouseButtons barrel_;
};

// Lets queued events, timers and repaints run for a while.
inline void Pump(int ms = 0) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (ms > 0) QTest::qWait(ms);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}
