#pragma once

#include <QTouchEvent>
#include <QWidget>
#include <optional>

#include "core/Bitmap.h"
#include "qt/NativeWidget.h"
#include "qt/TitleThrottle.h"

class TCustomForm;

// The window of a form. Its client area is painted from the form's graphic controls, and its
// mouse input is handed to the form's routing; both go through the application's guard.
class FormWindow : public NativeWidget<QWidget, NativeForm> {
public:
    explicit FormWindow(TCustomForm& form);

    // On the screen, the title goes to the window system behind whatever repaint the same
    // event asked for, no more often than a screen shows a new frame, and of several titles
    // set meanwhile only the latest is sent.
    void SetTitle(const String& title) override;
    std::int32_t ClientWidth() const override { return width(); }
    std::int32_t ClientHeight() const override { return height(); }
    void ResizeClient(std::int32_t width, std::int32_t height) override { resize(width, height); }
    void MoveFrame(std::int32_t left, std::int32_t top) override { move(left, top); }
    std::pair<std::int32_t, std::int32_t> FrameExtent() const override;
    void Show(int showCommand) override;
    TPoint ScreenToClient(TPoint screen) const override;
    void SetFont(const String& name, std::int32_t pixelHeight) override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void tabletEvent(QTabletEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    std::optional<core::PixelRows> BackingStorePixels();
    void TouchEvent(QTouchEvent* event);
    QPointF FingerInWindow(const QEventPoint& point) const;

    TCustomForm& form_;
    // Both go with the window, and a title still held with them.
    EventLoopClock titleClock_{[this] { titles_.Due(); }};
    TitleThrottle titles_{titleClock_, [this](const QString& title) { setWindowTitle(title); }};
    core::Bitmap frame_;                  // only where the backing store cannot be painted in place
    bool penDown_ = false;                // a pen's tip touches since it touched the surface
    QPointF penAt_;                       // where the window system put the pen last, in the window
    std::optional<int> finger_;           // the finger that draws, while it touches
    std::optional<QPoint> fingerOrigin_;  // the window's origin in device pixels meanwhile
};
