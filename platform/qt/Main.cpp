// The process entry: it brings up the window system, hands over to the program through the
// process shell, and tears everything down once the program's WinMain returns.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <QString>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>

#include "components/WindowSystem.h"
#include "process/Application.h"
#include "process/SessionEnd.h"
#include "process/Startup.h"
#include "qt/DisplayWake.h"
#include "qt/QtDesktop.h"
#include "qt/QtWindowSystem.h"

namespace {

String programName;

// While the window system comes up, all it writes to stderr is held back, its libraries' own
// lines too: if it cannot come up at all, one line saying why is all the user needs, and the
// toolkit's abort would leave a core dump besides. A library that ends the process by a signal
// meanwhile (GLib stops it with SIGTRAP) has its lines passed on first.
class HeldBackErrors {
public:
    HeldBackErrors() {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        held_ = ::memfd_create("held-back-errors", MFD_CLOEXEC);
        if (saved_ < 0 || held_ < 0 || ::dup2(held_, STDERR_FILENO) < 0) Release();
        previous_ = qInstallMessageHandler(Note);
        noting_ = true;
        struct sigaction dying{};
        dying.sa_handler = PassOnAndDie;
        dying.sa_flags = SA_RESETHAND | SA_NODEFER;
        sigemptyset(&dying.sa_mask);
        for (std::size_t i = 0; i < std::size(kDeadly); ++i)
            ::sigaction(kDeadly[i], &dying, &before_[i]);
    }
    ~HeldBackErrors() { Release(); }

    // Hands on what was held back.
    void Release() {
        if (noting_) {
            qInstallMessageHandler(previous_);
            for (std::size_t i = 0; i < std::size(kDeadly); ++i)
                ::sigaction(kDeadly[i], &before_[i], nullptr);
        }
        noting_ = false;
        std::fflush(stderr);
        if (saved_ >= 0) {
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
            saved_ = -1;
        }
        PassOn(STDERR_FILENO);
        if (held_ >= 0) ::close(held_);
        held_ = -1;
    }

private:
    static constexpr int kDeadly[] = {SIGTRAP, SIGABRT, SIGSEGV, SIGBUS, SIGILL, SIGFPE};

    // Only calls that a signal handler may make.
    static void PassOn(int out) {
        if (held_ < 0) return;
        char buffer[4096];
        ssize_t n;
        for (off_t at = 0; (n = ::pread(held_, buffer, sizeof buffer, at)) > 0; at += n)
            if (::write(out, buffer, static_cast<std::size_t>(n)) != n) break;
    }

    static void PassOnAndDie(int signal) {
        if (saved_ >= 0) {
            PassOn(saved_);
            ::dup2(saved_, STDERR_FILENO);
        }
        ::raise(signal);
    }

    // Formatted here, not by the toolkit's own handler, which would judge from the held-back
    // stderr that there is no terminal and log elsewhere from then on. A fatal message blames
    // the display only when there was a descriptor left to reach it with.
    static void Note(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (type != QtFatalMsg) {
            std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
            return;
        }
        String line = programName + ": " +
                      (OutOfDescriptors() ? String("cannot start: too many open files")
                                          : "cannot open " + DisplaysTried()) +
                      "\n";
        int out = saved_ >= 0 ? saved_ : STDERR_FILENO;
        [[maybe_unused]] ssize_t ignored = ::write(out, line.data(), line.size());
        std::_Exit(1);
    }

    static inline int saved_ = -1;
    static inline int held_ = -1;
    QtMessageHandler previous_ = nullptr;
    bool noting_ = false;
    struct sigaction before_[std::size(kDeadly)]{};
};

void EndLoopOnSessionEnd(QApplication& qt) {
    int told = CatchSessionEnd();
    if (told < 0) return;
    auto* notifier = new QSocketNotifier(told, QSocketNotifier::Read, &qt);
    QObject::connect(notifier, &QSocketNotifier::activated, [told] {
        DrainSessionEnd(told);
        if (Application) Application->Terminate();
    });
}

}  // namespace

int main(int argc, char** argv) {
    programName = ProgramName(argc > 0 ? argv[0] : nullptr);
    // A write to a display that has gone then fails with EPIPE, and the toolkit reports the
    // broken connection, instead of the process dying by the signal before it can.
    std::signal(SIGPIPE, SIG_IGN);
    if (!EnoughDescriptors(programName)) return 1;
    DisableBusAutolaunch();
    // On X the toolkit's backing stores would live in shared memory that the server hands over
    // as a descriptor; with none free, the toolkit waits for it for ever, in a resize or as a
    // new window first paints, and the program no longer answers anything, not even a close.
    // Sent through the connection instead, a window's pixels need no descriptor at all.
    ::setenv("QT_XCB_NO_MITSHM", "1", 1);
    // The program takes no arguments, so the toolkit gets none of its own options either
    // (-platform, -style, -qwindowgeometry, -reverse and the rest): only the program's name.
    static char* qtArgv[] = {argc > 0 ? argv[0] : const_cast<char*>("spritesketch"), nullptr};
    static int qtArgc = 1;
    auto held = std::make_unique<HeldBackErrors>();
    QApplication qt(qtArgc, qtArgv);
    held.reset();
    QApplication::setQuitOnLastWindowClosed(false);
    EndLoopOnSessionEnd(qt);
    WakeWithDisplay(&qt);
    QtWindowSystem windowSystem;
    SetWindowSystem(&windowSystem);
    QtDesktop desktop;
    const int result = RunProgram(desktop, programName);
    SetWindowSystem(nullptr);
    return result;
}
