#include "qt/QtDesktop.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

#include "qt/NativeWidget.h"
#include "qt/XpmImage.h"

namespace {

QPixmap ErrorIcon() {
    QStyle* style = QApplication::style();
    const int side = style->pixelMetric(QStyle::PM_MessageBoxIconSize);
    return style->standardIcon(QStyle::SP_MessageBoxCritical)
        .pixmap(QSize(side, side), qApp->devicePixelRatio());
}

}  // namespace

QtDesktop::QtDesktop() : errorIcon_(ErrorIcon()) {}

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

}  // namespace

void QtDesktop::ShowErrorBox(const String& caption, const String& text, NativeForm* mainWindow) {
    QPointer<QWidget> active = QApplication::activeWindow();
    QPointer<QWidget> focus = QApplication::focusWidget();
    // A dialog's frame, without the minimise and maximise buttons that a window manager gives a
    // box it takes for a plain window, and a bare OK as a message box has. Transient for its
    // form, so that a window manager that minimises the box anyway (openbox offers it for every
    // dialog) takes the form with it, and brings the box back with the form.
    QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(caption),
                    QString::fromStdString(text), QMessageBox::Ok, BoxOwner(mainWindow));
    box.setIconPixmap(errorIcon_);
    box.button(QMessageBox::Ok)->setIcon(QIcon());
    box.setWindowModality(Qt::ApplicationModal);
    // After the modality, which gives the box plain dialog flags again.
    box.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                       Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    box.exec();
    if (active) active->activateWindow();
    if (focus) focus->setFocus();
}
