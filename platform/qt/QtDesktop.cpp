#include "qt/QtDesktop.h"

#include <malloc.h>

#include <new>

#include <QApplication>
#include <QFontMetrics>
#include <QIcon>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

#include "qt/NativeWidget.h"
#include "qt/XpmImage.h"

namespace {

QPixmap DrawErrorIcon() {
    QStyle* style = QApplication::style();
    const int side = style->pixelMetric(QStyle::PM_MessageBoxIconSize);
    return style->standardIcon(QStyle::SP_MessageBoxCritical)
        .pixmap(QSize(side, side), qApp->devicePixelRatio());
}

}  // namespace

QtDesktop::QtDesktop() {
    qApp->installEventFilter(&firstPaint_);
}

// Queued behind the paint, so that the frame goes to the screen first. Reading the theme's index
// leaves its scratch memory on top of everything the start made, held unless handed back.
bool QtDesktop::FirstPaint::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::Paint) {
        qApp->removeEventFilter(this);
        // Run from the event loop, where nothing may throw: with no memory to spare now, the
        // icon is looked up again when a box wants it.
        QTimer::singleShot(0, this, [this]() noexcept {
            try {
                desktop_.ErrorIcon();
            } catch (const std::bad_alloc&) {
            }
            ::malloc_trim(0);
        });
    }
    return false;
}

const QPixmap& QtDesktop::ErrorIcon() {
    if (!errorIcon_) errorIcon_ = DrawErrorIcon();
    return *errorIcon_;
}

void QtDesktop::SetProgramIcon(std::string_view xpm) {
    const QImage image = XpmImage(xpm);
    if (!image.isNull()) QApplication::setWindowIcon(QIcon(QPixmap::fromImage(image)));
}

void QtDesktop::RunLoop() {
    QApplication::exec();
}

void QtDesktop::QuitLoop() {
    QApplication::quit();
}

void QtDesktop::CallSoon(std::function<void()> call) {
    QTimer::singleShot(0, qApp, std::move(call));
}

void QtDesktop::ReleasePointer() noexcept {
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
}

namespace {

// The window the box belongs to: the one the user was in, else the main form while it shows.
QWidget* BoxOwner(NativeForm* mainWindow) {
    if (QWidget* active = QApplication::activeWindow()) return active;
    QWidget* main = WidgetOf(mainWindow);
    return main && main->isVisible() ? main : nullptr;
}

// A message box that closes on Alt+F4 as the program's windows do, where no window manager
// takes the keys for itself, and is never narrower than its caption needs.
class ErrorBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_F4 && event->modifiers() == Qt::AltModifier) {
            close();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    // The box sizes itself to its text when it is shown; a short text leaves too little room
    // for the caption in the title bar, which a window manager then cuts. The title bar's font
    // is the window manager's own: the box's font in bold stands for it, and a title bar's
    // height for each of the icon and the two buttons beside the caption. Only the width grows;
    // the text, the button and the height stay as the box made them.
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        QFont bold = font();
        bold.setBold(true);
        const int bar = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
        const int wanted = QFontMetrics(bold).horizontalAdvance(windowTitle()) + 3 * bar;
        if (width() < wanted) setFixedWidth(wanted);
    }
};

}  // namespace

void QtDesktop::ShowErrorBox(const String& caption, const String& text, NativeForm* mainWindow) {
    QPointer<QWidget> active = QApplication::activeWindow();
    QPointer<QWidget> focus = QApplication::focusWidget();
    // A dialog's frame, without the minimise and maximise buttons that a window manager gives a
    // box it takes for a plain window, and a bare OK as a message box has. Transient for its
    // form, so that a window manager that minimises the box anyway (openbox offers it for every
    // dialog) takes the form with it, and brings the box back with the form.
    ErrorBox box(QMessageBox::NoIcon, QString::fromStdString(caption), QString::fromStdString(text),
                 QMessageBox::Ok, BoxOwner(mainWindow));
    box.setIconPixmap(ErrorIcon());
    box.button(QMessageBox::Ok)->setIcon(QIcon());
    box.setWindowModality(Qt::ApplicationModal);
    // After the modality, which gives the box plain dialog flags again.
    box.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                       Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    box.exec();
    if (active) active->activateWindow();
    if (focus) focus->setFocus();
}
