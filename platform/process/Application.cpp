#include "process/Application.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include "components/Control.h"
#include "components/Form.h"
#include "design/Resources.h"
#include "qt/XpmImage.h"

TApplication* Application = nullptr;

TApplication::TApplication(String title) : TComponent(nullptr), Title(std::move(title)) {
    // The executable's MAINICON stands for the program and every window it opens.
    const Resource* icon = FindResource("MAINICON");
    if (!icon || !qGuiApp) return;
    QImage image = XpmImage(icon->Data);
    if (!image.isNull()) QApplication::setWindowIcon(QIcon(QPixmap::fromImage(image)));
}

TApplication::~TApplication() {
    DestroyComponents();
}

void TApplication::AddForm(TForm* form) {
    if (!mainForm_) mainForm_ = form;
}

void TApplication::FormDestroyed(TCustomForm* form) {
    if (mainForm_ == form) mainForm_ = nullptr;
}

void TApplication::Run() {
    if (!mainForm_) return;
    mainForm_->Show(ShowCommand);
    if (!terminated_) QApplication::exec();
}

void TApplication::Terminate() {
    terminated_ = true;
    QApplication::quit();
}

void TApplication::ShowException(const Exception& e) {
    ShowErrorBox(ErrorBoxText(e.Message));
}

void TApplication::ShowErrorBox(const String& text) {
    if (presenter_) {
        presenter_(Title, text);
        return;
    }
    QPointer<QWidget> active = QApplication::activeWindow();
    QPointer<QWidget> focus = QApplication::focusWidget();
    // A dialog's frame, without the minimise and maximise buttons that a window manager gives a
    // box it takes for a plain window, and a bare OK as a message box has.
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(Title),
                    QString::fromStdString(text), QMessageBox::Ok);
    box.button(QMessageBox::Ok)->setIcon(QIcon());
    box.setWindowModality(Qt::ApplicationModal);
    // After the modality, which gives the box plain dialog flags again.
    box.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                       Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    box.exec();
    if (active) active->activateWindow();
    if (focus) focus->setFocus();
}

void TApplication::HandleException() {
    // Whoever holds the mouse lets go first, so that the box can be answered.
    SetCaptureControl(nullptr);
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
    try {
        throw;
    } catch (const EAbort&) {
    } catch (const Exception& e) {
        ShowException(e);
    } catch (const std::bad_alloc&) {
        ShowException(EOutOfMemory("Out of memory"));
    } catch (const std::exception& e) {
        ShowException(Exception(e.what()));
    } catch (...) {
        ShowException(Exception(""));
    }
}

void TApplication::PaintFailed() {
    if (paintFailing_) return;
    paintFailing_ = true;
    // Queued behind the paint, so that the box and its loop open outside it.
    QTimer::singleShot(0, qApp, [failure = std::current_exception()] {
        if (!Application) return;
        try {
            std::rethrow_exception(failure);
        } catch (...) {
            Application->HandleException();
        }
    });
}
