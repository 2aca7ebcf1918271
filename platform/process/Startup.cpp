#include "process/Startup.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "process/Application.h"
#include "process/EmergencyReserve.h"
#include "process/WinApi.h"

namespace {

String Quoted(const String& value) {
    return "\"" + value + "\"";
}

// An environment variable, empty when unset.
String Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Descriptors a start opens beside stdin, stdout and stderr: 15 more were open at once two
// seconds after the start, its reserve for the error box, the main thread's watch on the display
// and the icon theme's index among them; the rest for the fonts and the picture files.
constexpr rlim_t kDescriptorsNeeded = 18;

bool Free(rlim_t descriptor) {
    return ::fcntl(static_cast<int>(descriptor), F_GETFD) < 0 && errno == EBADF;
}

// The lowest limit under which `needed` descriptors can still be opened: every number the
// process holds, those it was handed by whoever started it too, is taken. Asked of each number
// in turn, for a listing of /proc would need a descriptor of its own.
rlim_t LimitLeaving(rlim_t needed) {
    rlim_t descriptor = 0;
    for (rlim_t free = 0; free < needed; ++descriptor)
        if (Free(descriptor)) ++free;
    return descriptor;
}

}  // namespace

String ProgramName(const char* argv0) {
    std::error_code ignored;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ignored);
    if (exe.empty() && argv0) exe = argv0;
    return exe.stem().string();
}

bool EnoughDescriptors(const String& programName) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return true;
    const rlim_t wanted = LimitLeaving(kDescriptorsNeeded);
    if (limit.rlim_cur >= wanted) return true;
    if (limit.rlim_max >= wanted) {
        limit.rlim_cur = wanted;
        if (::setrlimit(RLIMIT_NOFILE, &limit) == 0) return true;
    }
    const rlim_t open = wanted - kDescriptorsNeeded;
    String line = programName + ": cannot start: at most " + std::to_string(limit.rlim_cur) +
                  " files may be open, " + std::to_string(open) +
                  " of them are open already, and it needs " + std::to_string(kDescriptorsNeeded) +
                  " more\n";
    [[maybe_unused]] ssize_t ignored = ::write(STDERR_FILENO, line.data(), line.size());
    return false;
}

bool OutOfDescriptors() {
    int probes[2];
    int opened = 0;
    for (int& probe : probes) {
        probe = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (probe < 0) break;
        ++opened;
    }
    const int failure = errno;
    for (int i = 0; i < opened; ++i) ::close(probes[i]);
    return opened < 2 && (failure == EMFILE || failure == ENFILE);
}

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

// An empty address is no bus to libdbus, nor is anything at the runtime directory's "bus" but a
// socket; either way it would launch one.
void DisableBusAutolaunch() {
    if (!Variable("DBUS_SESSION_BUS_ADDRESS").empty()) return;
    const String runtime = Variable("XDG_RUNTIME_DIR");
    std::error_code ignored;
    if (!runtime.empty() &&
        std::filesystem::is_socket(std::filesystem::path(runtime) / "bus", ignored))
        return;
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

int RunProgram(Desktop& desktop, const String& programName) {
    EmergencyReserve reserve;
    Application = new TApplication(programName, desktop, reserve);
    int result = WinMain(nullptr, nullptr, const_cast<LPSTR>(""), Application->ShowCommand);
    delete Application;
    Application = nullptr;
    return result;
}
