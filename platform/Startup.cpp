// The process entry: it brings up the window system and the application object, hands over
// to the program's WinMain, and tears everything down once WinMain returns.
#include <fcntl.h>
#include <unistd.h>
#include <QApplication>
#include <QSocketNotifier>
#include <QString>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Application.h"
#include "WinApi.h"

namespace {

// The executable's file name without its extension.
String DefaultTitle(const char* argv0) {
    std::error_code ignored;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ignored);
    if (exe.empty() && argv0) exe = argv0;
    return exe.stem().string();
}

String Quoted(const char* value) {
    return String("\"") + value + "\"";
}

// Which display the window system was asked for, in the words a user would look for.
String DisplayTried() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const char* session = std::getenv("XDG_SESSION_TYPE");
    bool wayland = platform ? String(platform).starts_with("wayland")
                            : session && String(session) == "wayland";
    if (wayland) {
        const char* display = std::getenv("WAYLAND_DISPLAY");
        return "the Wayland display " + Quoted(display ? display : "wayland-0");
    }
    if (platform && !String(platform).starts_with("xcb"))
        return "the window system " + Quoted(platform);
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return "an X display: DISPLAY is not set";
    return "the X display " + Quoted(display);
}

String programName;
QtMessageHandler defaultHandler = nullptr;

// While the window system comes up, its complaints are held back: if it cannot come up at all,
// one line saying so is all the user needs, and the toolkit's abort would leave a core dump.
std::vector<std::pair<QtMsgType, QString>> heldBack;
void HoldBack(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtFatalMsg) {
        heldBack.emplace_back(type, message);
        return;
    }
    std::fprintf(stderr, "%s: cannot open %s\n", programName.c_str(), DisplayTried().c_str());
    std::fflush(stderr);
    std::_Exit(1);
}

// A session that ends (SIGTERM at log-off, SIGHUP when the terminal goes, SIGINT from it) ends
// the loop as closing the main form does. The handler only wakes the loop; a second signal
// finds the default action again and ends a process that no longer answers.
int wakeUp[2] = {-1, -1};
void WakeLoop(int) {
    int saved = errno;
    char byte = 1;
    [[maybe_unused]] ssize_t ignored = ::write(wakeUp[1], &byte, 1);
    errno = saved;
}

void EndLoopOnSessionEnd(QApplication& qt) {
    if (::pipe2(wakeUp, O_CLOEXEC | O_NONBLOCK) != 0) return;
    auto* notifier = new QSocketNotifier(wakeUp[0], QSocketNotifier::Read, &qt);
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        char bytes[16];
        while (::read(wakeUp[0], bytes, sizeof bytes) > 0) {
        }
        if (Application) Application->Terminate();
    });
    struct sigaction action {};
    action.sa_handler = WakeLoop;
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) ::sigaction(signal, &action, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    programName = DefaultTitle(argc > 0 ? argv[0] : nullptr);
    // The program takes no arguments, so the toolkit gets none of its own options either
    // (-platform, -style, -qwindowgeometry, -reverse and the rest): only the program's name.
    static char* qtArgv[] = {argc > 0 ? argv[0] : const_cast<char*>("spritesketch"), nullptr};
    static int qtArgc = 1;
    defaultHandler = qInstallMessageHandler(HoldBack);
    QApplication qt(qtArgc, qtArgv);
    qInstallMessageHandler(defaultHandler);
    if (defaultHandler)
        for (const auto& [type, message] : heldBack)
            defaultHandler(type, QMessageLogContext(), message);
    heldBack.clear();
    QApplication::setQuitOnLastWindowClosed(false);
    EndLoopOnSessionEnd(qt);
    Application = new TApplication(programName);
    int result = WinMain(nullptr, nullptr, const_cast<LPSTR>(""), Application->ShowCommand);
    delete Application;
    Application = nullptr;
    return result;
}
