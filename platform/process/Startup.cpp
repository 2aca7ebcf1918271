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

// Descriptors a start needs: 16 were open at once as the window first showed, its reserve
// for the error box among them; the rest for the fonts and the picture files.
constexpr rlim_t kDescriptorsNeeded = 20;

}  // namespace

String ProgramName(const char* argv0) {
    std::error_code ignored;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ignored);
    if (exe.empty() && argv0) exe = argv0;
    return exe.stem().string();
}

bool EnoughDescriptors(const String& programName) {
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

bool OutOfDescriptors() {
    int probe = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (probe >= 0) ::close(probe);
    return probe < 0 && (errno == EMFILE || errno == ENFILE);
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

void DisableBusAutolaunch() {
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS")) return;
    const String runtime = Variable("XDG_RUNTIME_DIR");
    std::error_code ignored;
    if (!runtime.empty() &&
        std::filesystem::exists(std::filesystem::path(runtime) / "bus", ignored))
        return;
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
}

int RunProgram(Desktop& desktop, const String& programName) {
    EmergencyReserve reserve;
    Application = new TApplication(programName, desktop, reserve);
    int result = WinMain(nullptr, nullptr, const_cast<LPSTR>(""), Application->ShowCommand);
    delete Application;
    Application = nullptr;
    return result;
}
