#include "Application.h"

#include <QAbstractButton>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "Control.h"
#include "Form.h"
#include "Resources.h"

TApplication* Application = nullptr;

namespace {

// An XPM picture from its source text: the quoted strings are its lines. Handing them to
// QImage directly, rather than through a reader chosen by format, spares the start-up a
// search through every picture format plugin.
QImage XpmImage(std::string_view text) {
    std::vector<std::string> lines;
    for (std::size_t open = text.find('"'); open != std::string_view::npos;
         open = text.find('"', open)) {
        std::size_t close = text.find('"', open + 1);
        if (close == std::string_view::npos) break;
        lines.emplace_back(text.substr(open + 1, close - open - 1));
        open = close + 1;
    }
    // The header's counts must match what follows, or the reader would run past the lines.
    int width = 0, height = 0, colours = 0, perPixel = 0;
    if (lines.empty() ||
        std::sscanf(lines[0].c_str(), "%d %d %d %d", &width, &height, &colours, &perPixel) != 4 ||
        width <= 0 || height <= 0 || colours <= 0 || perPixel <= 0 ||
        lines.size() != static_cast<std::size_t>(1 + colours + height))
        return {};
    for (std::size_t row = 1 + static_cast<std::size_t>(colours); row < lines.size(); ++row)
        if (lines[row].size() != static_cast<std::size_t>(width * perPixel)) return {};
    std::vector<const char*> array;
    for (const std::string& line : lines) array.push_back(line.c_str());
    return QImage(array.data());
}

}  // namespace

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

void TApplication::HandleException(TObject*) {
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
            Application->HandleException(nullptr);
        }
    });
}
