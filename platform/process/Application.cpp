#include "process/Application.h"

#include <sys/uio.h>
#include <unistd.h>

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
#include "process/EmergencyReserve.h"
#include "qt/NativeWidget.h"
#include "qt/XpmImage.h"

TApplication* Application = nullptr;

TApplication::TApplication(String title) : TComponent(nullptr), Title(std::move(title)) {
    EmergencyReserve::Take();
    // The executable's MAINICON stands for the program and every window it opens.
    const Resource* icon = FindResource("MAINICON");
    if (!icon || !qGuiApp) return;
    QImage image = XpmImage(icon->Data);
    if (!image.isNull()) QApplication::setWindowIcon(QIcon(QPixmap::fromImage(image)));
}

TApplication::~TApplication() {
    DestroyComponents();
    EmergencyReserve::Release();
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

namespace {

// Calls `use` with the message of the exception in flight, unless it is an EAbort.
template <class Use>
void WithMessageInFlight(Use&& use) noexcept {
    try {
        throw;
    } catch (const EAbort&) {
    } catch (const Exception& e) {
        use(e.Message);
    } catch (const std::bad_alloc&) {
        use("Out of memory");
    } catch (const std::exception& e) {
        use(e.what());
    } catch (...) {
        use("");
    }
}

}  // namespace

void TApplication::ShowException(const Exception& e) noexcept {
    Report(e.Message);
}

// The failure may have been running out of memory or descriptors, which the box needs too: the
// reserve goes first, and if the box still cannot be had, a line on stderr says it instead.
void TApplication::Report(std::string_view message) noexcept {
    EmergencyReserve::Release();
    try {
        ShowErrorBox(ErrorBoxText(String(message)));
    } catch (...) {
        SayOnStderr(message);
    }
    EmergencyReserve::Take();
}

// Written from the pieces at hand, for nothing may be allocated here.
void TApplication::SayOnStderr(std::string_view message) const noexcept {
    const bool fullStop = TakesFullStop(message);
    iovec pieces[] = {{const_cast<char*>(Title.data()), Title.size()},
                      {const_cast<char*>(": "), 2},
                      {const_cast<char*>(message.data()), message.size()},
                      {const_cast<char*>(".\n"), fullStop ? 2u : 1u}};
    if (!fullStop) pieces[3].iov_base = const_cast<char*>("\n");
    [[maybe_unused]] ssize_t ignored = ::writev(STDERR_FILENO, pieces, 4);
}

// The window the box belongs to: the one the user was in, else the main form while it shows.
QWidget* TApplication::BoxOwner() const {
    if (QWidget* active = QApplication::activeWindow()) return active;
    QWidget* main = mainForm_ ? mainForm_->GetNativeWidget()->widget.get() : nullptr;
    return main && main->isVisible() ? main : nullptr;
}

void TApplication::ShowErrorBox(const String& text) {
    if (presenter_) {
        presenter_(Title, text);
        return;
    }
    QPointer<QWidget> active = QApplication::activeWindow();
    QPointer<QWidget> focus = QApplication::focusWidget();
    // A dialog's frame, without the minimise and maximise buttons that a window manager gives a
    // box it takes for a plain window, and a bare OK as a message box has. Transient for its
    // form, so that a window manager that minimises the box anyway (openbox offers it for every
    // dialog) takes the form with it, and brings the box back with the form.
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(Title),
                    QString::fromStdString(text), QMessageBox::Ok, BoxOwner());
    box.button(QMessageBox::Ok)->setIcon(QIcon());
    box.setWindowModality(Qt::ApplicationModal);
    // After the modality, which gives the box plain dialog flags again.
    box.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                       Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    box.exec();
    if (active) active->activateWindow();
    if (focus) focus->setFocus();
}

void TApplication::HandleException() noexcept {
    // Whoever holds the mouse lets go first, so that the box can be answered.
    SetCaptureControl(nullptr);
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
    WithMessageInFlight([this](std::string_view message) { Report(message); });
}

void TApplication::PaintFailed() noexcept {
    if (paintFailing_) return;
    paintFailing_ = true;
    // Queued behind the paint, so that the box and its loop open outside it; with no memory
    // left to queue it, said at once on stderr.
    std::exception_ptr failure = std::current_exception();
    try {
        QTimer::singleShot(0, qApp, [failure] {
            if (!Application) return;
            try {
                std::rethrow_exception(failure);
            } catch (...) {
                Application->HandleException();
            }
        });
    } catch (...) {
        try {
            std::rethrow_exception(failure);
        } catch (...) {
            WithMessageInFlight([this](std::string_view message) { SayOnStderr(message); });
        }
    }
}
