// The process entry: it brings up the window system and the application object, hands over
// to the program's WinMain, and tears everything down once WinMain returns.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>
#include <QApplication>
#include <QSocketNotifier>
#include <QString>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>

#include "process/Application.h"
#include "process/SessionEnd.h"
#include "process/WinApi.h"

namespace {

// The executable's file name without its extension.
String DefaultTitle(const char* argv0) {
    std::error_code ignored;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ignored);
    if (exe.empty() && argv0) exe = argv0;
    return exe.stem().string();
}

String Quoted(const String& value) {
    return "\"" + value + "\"";
}

// An environment variable, empty when unset.
String Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Which displays the window system was asked to open, in the words a user would look for.
String DisplaysTried() {
    const String platform = Variable("QT_QPA_PLATFORM");
    const bool anyPlatform = platform.empty();
    if (!anyPlatform && platform.find("xcb") == String::npos &&
        platform.find("wayland") == String::npos)
        return "the window system " + Quoted(platform);
    String tried;
    const String wayland = Variable("WAYLAND_DISPLAY");
    if (platform.find("wayland") != String::npos ||
        (anyPlatform && (!wayland.empty() || Variable("XDG_SESSION_TYPE") == "wayland")))
        tried = "the Wayland display " + Quoted(wayland.empty() ? "wayland-0" : wayland);
    if (anyPlatform || platform.find("xcb") != String::npos) {
        if (!tried.empty()) tried += " or ";
        const String x = Variable("DISPLAY");
        tried += x.empty() ? "an X display: DISPLAY is not set" : "the X display " + Quoted(x);
    }
    return tried;
}

String programName;

// Whether the process has no descriptor left to open.
bool OutOfDescriptors() {
    int probe = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (probe >= 0) ::close(probe);
    return probe < 0 && (errno == EMFILE || errno == ENFILE);
}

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

// Descriptors a start needs: 16 were open at once as the window first showed, its reserve
// for the error box among them; the rest for the fonts and the picture files.
constexpr rlim_t kDescriptorsNeeded = 20;

// Fewer descriptors than a start needs would end it part-way, in whichever library found
// none left; better to say so before it begins.
bool EnoughDescriptors() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= kDescriptorsNeeded)
        return true;
    if (limit.rlim_max >= kDescriptorsNeeded) {
        limit.rlim_cur = kDescriptorsNeeded;
        if (::setrlimit(RLIMIT_NOFILE, &limit) == 0) return true;
    }
    String line = programName + ": cannot start: at most " + std::to_string(limit.rlim_cur) +
                  " files may be open, and it needs " + std::to_string(kDescriptorsNeeded) + "\n";
    [[maybe_unused]] ssize_t ignored = ::write(STDERR_FILENO, line.data(), line.size());
    return false;
}

// Assistive technology is found through the session bus, and nothing else the program does
// uses one; where there is none, libdbus would start one of its own (dbus-launch
// --autolaunch) that outlives the program, so the toolkit is told there is none to be had.
void StartNoSessionBus() {
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS")) return;
    const String runtime = Variable("XDG_RUNTIME_DIR");
    std::error_code ignored;
    if (!runtime.empty() &&
        std::filesystem::exists(std::filesystem::path(runtime) / "bus", ignored))
        return;
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
}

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
    programName = DefaultTitle(argc > 0 ? argv[0] : nullptr);
    // A write to a display that has gone then fails with EPIPE, and the toolkit reports the
    // broken connection, instead of the process dying by the signal before it can.
    std::signal(SIGPIPE, SIG_IGN);
    if (!EnoughDescriptors()) return 1;
    StartNoSessionBus();
    // The program takes no arguments, so the toolkit gets none of its own options either
    // (-platform, -style, -qwindowgeometry, -reverse and the rest): only the program's name.
    static char* qtArgv[] = {argc > 0 ? argv[0] : const_cast<char*>("spritesketch"), nullptr};
    static int qtArgc = 1;
    auto held = std::make_unique<HeldBackErrors>();
    QApplication qt(qtArgc, qtArgv);
    held.reset();
    QApplication::setQuitOnLastWindowClosed(false);
    EndLoopOnSessionEnd(qt);
    Application = new TApplication(programName);
    int result = WinMain(nullptr, nullptr, const_cast<LPSTR>(""), Application->ShowCommand);
    delete Application;
    Application = nullptr;
    return result;
}
