#include "Harness.h"

#include <optional>

#include "ObservedReserve.h"
#include "components/WindowSystem.h"
#include "qt/QtWindowSystem.h"

#include <qpa/qplatformwindow.h>
#include <qpa/qwindowsysteminterface.h>
#include <qpa/qwindowsysteminterface_p.h>
#include <QGuiApplication>
#include <QPointingDevice>
#include <QScreen>

// The list outlives each test, so boxes from an earlier test are still in it unless a caller
// clears it through the reference.
std::vector<ShownBox>& ShownBoxes() {
    static std::vector<ShownBox> boxes;
    return boxes;
}

// The capture is read here, while the box is being shown, because it may have changed by the time
// a test looks.
void NoteBox(const String& caption, const String& text) {
    ShownBoxes().push_back({caption, text, GetCaptureControl()});
}

const char* NameOf(InputKind kind) {
    switch (kind) {
        case InputKind::Mouse:
            return "Mouse";
        case InputKind::Touch:
            return "Touch";
        case InputKind::Pen:
            return "Pen";
    }
    return "";
}

namespace {

QPointingDevice* TouchScreen() {
    static QPointingDevice* device = QTest::createTouchDevice();
    return device;
}

QPointingDevice* Tablet() {
    static QPointingDevice* device = [] {
        auto* pen = new QPointingDevice(
            "test pen", 4711, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
            QInputDevice::Capability::Position | QInputDevice::Capability::Pressure |
                QInputDevice::Capability::XTilt | QInputDevice::Capability::YTilt,
            1, 3);
        QWindowSystemInterface::registerInputDevice(pen);
        return pen;
    }();
    return device;
}

}  // namespace

void Mouse::Send(Step step, QPointF local, Qt::MouseButton button) {
    if (kind_ != InputKind::Mouse && button != Qt::LeftButton && step != kMove) {
        ADD_FAILURE() << "a finger or a pen has no " << button << " button";
        return;
    }
    if (step == kPress) held_ |= button;
    if (step == kRelease) held_ &= ~button;
    QPointF global = window_->mapToGlobal(local);
    // Far apart in time unless asked otherwise, so that two presses never make a double-click
    // by accident.
    static int timestamp = 0;
    timestamp += gap_;
    gap_ = 10000;
    switch (kind_) {
        case InputKind::Mouse: {
            static const QEvent::Type types[] = {QEvent::MouseButtonPress, QEvent::MouseMove,
                                                 QEvent::MouseButtonRelease};
            qt_handleMouseEvent(window_, local, global, held_,
                                step == kMove ? Qt::NoButton : button, types[step], Qt::NoModifier,
                                timestamp);
            break;
        }
        case InputKind::Touch: {
            // A finger that does not touch is nowhere.
            if (step == kMove && !fingers_.count(0)) break;
            static const QEventPoint::State states[] = {QEventPoint::State::Pressed,
                                                        QEventPoint::State::Updated,
                                                        QEventPoint::State::Released};
            fingers_[0] = QEventPoint(0, states[step], local, TouchOnScreen(local));
            SendTouch();
            break;
        }
        case InputKind::Pen: {
            // The window system gives a pen's positions in device pixels.
            QWindowSystemInterface::handleTabletEvent(
                window_, static_cast<ulong>(timestamp), Tablet(),
                local * window_->devicePixelRatio(), OnScreenInDevicePixels(local), held_ | barrel_,
                held_ != Qt::NoButton ? pressure_ : 0, xTilt_, yTilt_, 0, 0, 0);
            QWindowSystemInterface::flushWindowSystemEvents();
            break;
        }
    }
    QCoreApplication::processEvents();
}

void Mouse::Finger(int id, QEventPoint::State state, TPoint at) {
    const QPointF local(at.X, at.Y);
    fingers_[id] = QEventPoint(id, state, local, TouchOnScreen(local));
    SendTouch();
    QCoreApplication::processEvents();
}

// The window's origin in device pixels plus the position in the window: at a ratio that is not
// whole, not the window's origin in logical pixels times the ratio.
QPointF Mouse::OnScreenInDevicePixels(QPointF local) const {
    return local * window_->devicePixelRatio() +
           QPointF(window_->handle()->mapToGlobal(QPoint(0, 0)));
}

// The X server gives a contact point on the screen in device pixels, and Qt takes it to the
// screen's logical pixels, whose origin is the same. Elsewhere it comes in the window, and Qt
// carries it to the screen by the same mapping that brings it back.
QPointF Mouse::TouchOnScreen(QPointF local) const {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return window_->mapToGlobal(local);
    const QPointF origin = window_->screen()->geometry().topLeft();
    return (OnScreenInDevicePixels(local) - origin) / window_->devicePixelRatio() + origin;
}

// Every finger that touches, in one event, as a touch screen reports them; those that have not
// moved as still.
void Mouse::SendTouch() {
    QList<QEventPoint> points;
    for (auto& [id, point] : fingers_) points.push_back(point);
    qt_handleTouchEvent(window_, TouchScreen(), points);
    // Lifted fingers are reported once and then dropped; the rest become stationary. If finger 0
    // is down and finger 1 is then pressed, the second event carries 0 as still and 1 as pressed.
    for (auto it = fingers_.begin(); it != fingers_.end();) {
        if (it->second.state() == QEventPoint::State::Released) {
            it = fingers_.erase(it);
            continue;
        }
        it->second = QEventPoint(it->first, QEventPoint::State::Stationary,
                                 it->second.scenePosition(), it->second.globalPosition());
        ++it;
    }
}

namespace {

TestDesktop* desktop = nullptr;

class QtEnvironment : public testing::Environment {
public:
    void SetUp() override {
        // QApplication keeps references to argc and argv, so they must outlive it.
        static int argc = 1;
        static char name[] = "spritesketch";
        static char* argv[] = {name, nullptr};
        qt_ = new QApplication(argc, argv);
        // The offscreen platform takes a pen for one whose platform makes mouse input of it
        // itself; the X and Wayland platforms leave that to Qt, as here.
        QWindowSystemInterfacePrivate::TabletEvent::setPlatformSynthesizesMouse(false);
        QApplication::setQuitOnLastWindowClosed(false);
        SetWindowSystem(&windowSystem_);
        desktop = &desktop_.emplace();
        Application = new TApplication("spritesketch", *desktop, ObservedReserve());
    }
    // Undone in reverse: the application refers to the desktop, and both need Qt, so the
    // QApplication goes last.
    void TearDown() override {
        delete Application;
        Application = nullptr;
        desktop = nullptr;
        desktop_.reset();
        SetWindowSystem(nullptr);
        delete qt_;
    }

private:
    QApplication* qt_ = nullptr;
    QtWindowSystem windowSystem_;
    // Made once the toolkit is up, as the program makes it.
    std::optional<TestDesktop> desktop_;
};

}  // namespace

// Usable only between SetUp and TearDown; outside them the pointer is null.
TestDesktop& TheDesktop() {
    return *desktop;
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // GoogleTest takes ownership of the environment and deletes it. SetUp runs inside
    // RUN_ALL_TESTS.
    testing::AddGlobalTestEnvironment(new QtEnvironment);
    return RUN_ALL_TESTS();
}
