// The process entry: it brings up the window system and the application object, hands over
// to the program's WinMain, and tears everything down once WinMain returns.
#include <QApplication>
#include <filesystem>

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

}  // namespace

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    Application = new TApplication(DefaultTitle(argc > 0 ? argv[0] : nullptr));
    int result = WinMain(nullptr, nullptr, const_cast<LPSTR>(""), Application->ShowCommand);
    delete Application;
    Application = nullptr;
    return result;
}
