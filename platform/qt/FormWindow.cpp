#include "qt/FormWindow.h"

#include <QAccessibleWidget>
#include <QBackingStore>
#include <QCloseEvent>
#include <QFont>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTabletEvent>
#include <QTouchEvent>
#include <QWindow>
#include <utility>

#include "components/Form.h"
#include "components/SystemColors.h"
#include "process/Application.h"
#include "qt/Input.h"
#include "qt/PointerPosition.h"
#include "qt/Rects.h"

namespace {

// Qt exposes a plain widget to assistive technology as a part of some window ("filler"), even
// when it is the window itself, and a screen reader then never announces the form as a window.
QAccessibleInterface* FormWindowAccessible(const QString&, QObject* object) {
    auto* window = dynamic_cast<FormWindow*>(object);
    return window ? new QAccessibleWidget(window, QAccessible::Window) : nullptr;
}

}  // namespace

FormWindow::FormWindow(TCustomForm& form) : form_(form) {
    [[maybe_unused]] static const bool accessible =
        (QAccessible::installFactory(FormWindowAccessible), true);
    setMouseTracking(true);
    setAttribute(Qt::WA_AcceptTouchEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
}

std::pair<std::int32_t, std::int32_t> FormWindow::FrameExtent() const {
    const QSize frame = frameGeometry().size() - size();
    return {frame.width(), frame.height()};
}

void FormWindow::Show(int showCommand) {
    switch (showCommand) {
        case 3:
            showMaximized();
            break;
        case 2:
        case 6:
        case 7:
            showMinimized();
            break;
        default:
            show();
    }
}

// By the same origin that the pointer's screen position is given from, never Qt's mapping,
// which goes through device pixels and rounds on the way back.
TPoint FormWindow::ScreenToClient(TPoint screen) const {
    const QPoint origin = WindowOrigin(*this);
    return {screen.X - origin.x(), screen.Y - origin.y()};
}

void FormWindow::SetFont(const String& name, std::int32_t pixelHeight) {
    QFont font(QString::fromStdString(name));
    if (pixelHeight > 0) font.setPixelSize(pixelHeight);
    setFont(font);
}

// On the raster platforms the backing store is a 32-bit image; where the widget is painted
// into it (not so when it is grabbed or rendered elsewhere, which paints it into another device
// or through a painter of its own) and it holds one pixel per pixel of the client area, the
// client area is composed straight into it, with no painter and no frame of its own to fill
// and copy. Elsewhere (a screen of higher density, a store of another kind, a grab) it is
// composed into a frame that a painter then copies or scales.
std::optional<core::PixelRows> FormWindow::BackingStorePixels() {
    QBackingStore* store = backingStore();
    QPoint offset;
    QPaintDevice* device = sharedPainter() ? nullptr : redirected(&offset);
    if (!store || !device || device != store->paintDevice() ||
        device->devType() != QInternal::Image)
        return std::nullopt;
    auto* image = static_cast<QImage*>(device);
    // A shared image would be copied by the first write, and the pixels lost with the copy.
    if ((image->format() != QImage::Format_RGB32 &&
         image->format() != QImage::Format_ARGB32_Premultiplied) ||
        image->devicePixelRatio() != 1 || !image->isDetached())
        return std::nullopt;
    // The widget's place in the image, as a painter on it would be moved there.
    const QRect placed(-offset, size());
    if (!image->rect().contains(placed)) return std::nullopt;
    auto* first =
        reinterpret_cast<core::Pixel*>(image->bits() + placed.y() * image->bytesPerLine()) +
        placed.x();
    return core::PixelRows(first, width(), height(), image->bytesPerLine() / 4);
}

void FormWindow::SetTitle(const String& text) {
    const QString title = QString::fromStdString(text);
    // Before the window is on the screen, or once it has left it, there is no repaint to go
    // first; a title held back until then would come later over this one.
    if (!isVisible()) {
        titles_.Drop();
        setWindowTitle(title);
        return;
    }
    titles_.Set(title);
}

bool FormWindow::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
            TouchEvent(static_cast<QTouchEvent*>(event));
            return true;
        case QEvent::Show:
            // The window is made on its way to the screen; watching it twice is watching it once.
            windowHandle()->installEventFilter(this);
            return QWidget::event(event);
        default:
            return QWidget::event(event);
    }
}

bool FormWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == windowHandle() && IsPen(*event))
        penAt_ = static_cast<QTabletEvent*>(event)->position();
    return QWidget::eventFilter(watched, event);
}

void FormWindow::paintEvent(QPaintEvent* event) {
    bool painted = Application->Deliver(TApplication::Delivery::Paint, [&] {
        if (std::optional<core::PixelRows> store = BackingStorePixels()) {
            frame_ = core::Bitmap();
            for (const QRect& rect : event->region())
                form_.PaintClientArea(*store, FromQRect(rect));
            return;
        }
        QPainter painter(this);
        if (frame_.Width() != width() || frame_.Height() != height())
            frame_ = core::Bitmap(width(), height(), core::Bitmap::Unfilled{});
        // Positions and sizes are logical pixels; on a screen of higher density each pixel of
        // the frame becomes a sharp block of device pixels, never a blur.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        for (const QRect& rect : event->region()) {
            form_.PaintClientArea(frame_, FromQRect(rect));
            QImage view(reinterpret_cast<const uchar*>(frame_.Row(0)), frame_.Width(),
                        frame_.Height(), frame_.Width() * 4, QImage::Format_RGB32);
            painter.drawImage(rect, view, rect);
        }
    });
    // What a failed paint can still show: the background, never stale pixels.
    if (!painted) QPainter(this).fillRect(event->rect(), QColor::fromRgb(ScreenPixel(form_.Color)));
}

void FormWindow::mousePressEvent(QMouseEvent* event) {
    NotePointer(*event, *this);
    Application->Deliver(TApplication::Delivery::Event, [&] {
        form_.DispatchMouseDown(ButtonOf(*event), ShiftOf(*event), PointOf(*event, *this));
    });
}

// The window system hands the second press of a double-click on as a double-click alone; to
// the controls it is a press like any other.
void FormWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

void FormWindow::mouseMoveEvent(QMouseEvent* event) {
    NotePointer(*event, *this);
    Application->Deliver(TApplication::Delivery::Event,
                         [&] { form_.DispatchMouseMove(ShiftOf(*event), PointOf(*event, *this)); });
}

void FormWindow::mouseReleaseEvent(QMouseEvent* event) {
    NotePointer(*event, *this);
    Application->Deliver(TApplication::Delivery::Event, [&] {
        form_.DispatchMouseUp(ButtonOf(*event), ShiftOf(*event), PointOf(*event, *this));
    });
}

// A finger draws as the left button does: its touch is the press, its moves are moves, lifting
// it is the release; only the first finger counts while it touches. Taken here rather than left
// for Qt to make mouse input of, which would round the contact point to the nearest logical
// pixel. Over a control, a touch that begins there is the control's, for Qt to make mouse input
// of.
void FormWindow::TouchEvent(QTouchEvent* event) {
    if (event->type() == QEvent::TouchCancel) {
        finger_.reset();
        event->accept();
        return;
    }
    if (event->type() == QEvent::TouchBegin && !event->points().isEmpty()) {
        const QEventPoint& first = event->points().front();
        if (childAt(first.position().toPoint())) {
            event->ignore();
            return;
        }
        finger_ = first.id();
        fingerOrigin_ = WindowOriginInDevicePixels(*this);
    }
    event->accept();
    if (!finger_) return;
    for (const QEventPoint& point : event->points()) {
        if (point.id() != *finger_) continue;
        const QPointF at = FingerInWindow(point);
        NotePointerAt(at, *this);
        TShiftState shift = ShiftOf(*event);
        switch (point.state()) {
            case QEventPoint::State::Pressed:
                shift.Flags |= ssLeft;
                Application->Deliver(TApplication::Delivery::Event, [&] {
                    form_.DispatchMouseDown(mbLeft, shift, PixelHolding(at));
                });
                break;
            case QEventPoint::State::Updated:
                shift.Flags |= ssLeft;
                Application->Deliver(TApplication::Delivery::Event,
                                     [&] { form_.DispatchMouseMove(shift, PixelHolding(at)); });
                break;
            case QEventPoint::State::Released:
                finger_.reset();
                Application->Deliver(TApplication::Delivery::Event, [&] {
                    form_.DispatchMouseUp(mbLeft, shift, PixelHolding(at));
                });
                break;
            default:
                break;
        }
        return;
    }
}

// Where a finger touches the window. The X server gives the contact point on the screen in
// device pixels, and Qt places it in the window by the window's place on the screen in whole
// logical pixels, which at a ratio that is not whole is not where the window's device pixels
// begin: on X it is placed by the window's origin in device pixels, asked of the server when the
// finger touches.
QPointF FormWindow::FingerInWindow(const QEventPoint& point) const {
    if (!fingerOrigin_) return point.position();
    const qreal scale = devicePixelRatioF();
    // A screen keeps its origin in both kinds of pixel; only its extent scales.
    const QPointF screen = windowHandle()->screen()->geometry().topLeft();
    const QPointF device = (point.globalPosition() - screen) * scale + screen;
    return (device - QPointF(*fingerOrigin_)) / scale;
}

// A pen draws as the left button does: the tip's touch is the press, its moves while it touches
// are moves, lifting it is the release. Taken here rather than left for Qt to make mouse input
// of, which would turn the pen's own buttons into the mouse's: its pressure, tilt and buttons
// change nothing (a button pressed or let go while the tip touches is one more move), and a pen
// that hovers without touching moves nothing. Over a control, until the tip touches the surface,
// it is the control's, for Qt to make mouse input of. The contact point is the one the window
// system gave the window, in its device pixels: Qt places the pen anew for the form, by the
// window's place on the screen in whole logical pixels, which at a ratio that is not whole is not
// where the window's device pixels begin.
void FormWindow::tabletEvent(QTabletEvent* event) {
    const bool tip = event->button() == Qt::LeftButton;
    if (!penDown_ && childAt(event->position().toPoint())) {
        event->ignore();
        return;
    }
    event->accept();
    NotePointerAt(penAt_, *this);
    if (event->type() == QEvent::TabletPress && tip) {
        penDown_ = true;
        Application->Deliver(TApplication::Delivery::Event, [&] {
            form_.DispatchMouseDown(mbLeft, ShiftOf(*event), PixelHolding(penAt_));
        });
    } else if (event->type() == QEvent::TabletRelease && tip) {
        penDown_ = false;
        Application->Deliver(TApplication::Delivery::Event, [&] {
            form_.DispatchMouseUp(mbLeft, ShiftOf(*event), PixelHolding(penAt_));
        });
    } else if (event->buttons() & Qt::LeftButton) {
        Application->Deliver(TApplication::Delivery::Event, [&] {
            form_.DispatchMouseMove(ShiftOf(*event), PixelHolding(penAt_));
        });
    }
}

// Alt+F4 closes the window as the system menu's Close does. Where a window manager keeps these
// keys for itself they never come here, and its close request takes the same road.
void FormWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F4 && event->modifiers() == Qt::AltModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void FormWindow::resizeEvent(QResizeEvent*) {
    Application->Deliver(TApplication::Delivery::Event,
                         [&] { form_.ClientResized(width(), height()); });
}

void FormWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    Application->Deliver(TApplication::Delivery::Event, [&] { form_.CloseRequested(); });
}
