#include "process/Application.h"

#include <sys/uio.h>
#include <unistd.h>

#include "components/Control.h"
#include "components/Form.h"
#include "design/Resources.h"

TApplication* Application = nullptr;

TApplication::TApplication(String title, Desktop& desktop, EmergencyReserve& reserve)
    : TComponent(nullptr), Title(std::move(title)), desktop_(desktop), reserve_(reserve) {
    reserve_.Take();
    // The executable's MAINICON stands for the program and every window it opens.
    if (const Resource* icon = FindResource("MAINICON")) desktop_.SetProgramIcon(icon->Data);
}

TApplication::~TApplication() {
    DestroyComponents();
    reserve_.Release();
}

void TApplication::AddForm(TForm* form) {
    form->OnClose = TNotifyEvent::Bind<&TApplication::FormClosed, TApplication>(this);
    form->OnDestroy = TNotifyEvent::Bind<&TApplication::FormDestroyed, TApplication>(this);
    if (!mainForm_) mainForm_ = form;
}

// Closing the main form ends the program.
void TApplication::FormClosed(TObject* form) {
    if (form == mainForm_) Terminate();
}

void TApplication::FormDestroyed(TObject* form) {
    if (form == mainForm_) mainForm_ = nullptr;
}

void TApplication::Run() {
    if (!mainForm_) return;
    mainForm_->Show(ShowCommand);
    if (!terminated_) desktop_.RunLoop();
}

void TApplication::Terminate() {
    terminated_ = true;
    desktop_.QuitLoop();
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
    reserve_.Release();
    try {
        desktop_.ShowErrorBox(Title, ErrorBoxText(String(message)),
                              mainForm_ ? mainForm_->Window() : nullptr);
    } catch (...) {
        SayOnStderr(message);
    }
    reserve_.Take();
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

void TApplication::HandleException() noexcept {
    // Whoever holds the mouse lets go first, so that the box can be answered.
    SetCaptureControl(nullptr);
    desktop_.ReleasePointer();
    WithMessageInFlight([this](std::string_view message) { Report(message); });
}

void TApplication::PaintFailed() noexcept {
    if (paintFailing_) return;
    paintFailing_ = true;
    // Queued behind the paint, so that the box and its loop open outside it; with no memory
    // left to queue it, said at once on stderr.
    std::exception_ptr failure = std::current_exception();
    try {
        desktop_.CallSoon([failure] {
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
