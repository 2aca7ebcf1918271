// The smallest Qt Widgets program worth comparing the start-up with: a window of the same
// size holding one button, started in the same environment as the program: where there is no
// session bus, the toolkit is told that there is none to be had, as the program's start does,
// so that neither tries to launch one of its own.
#include <QApplication>
#include <QPushButton>
#include <QWidget>
#include <cstdlib>
#include <filesystem>

namespace {

// The rule of the program's DisableBusAutolaunch, which cannot be linked alone: its unit
// brings the whole program's start with it.
void DisableBusAutolaunch() {
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS")) return;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ignored;
    if (runtime && *runtime &&
        std::filesystem::exists(std::filesystem::path(runtime) / "bus", ignored))
        return;
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
}

}  // namespace

int main(int argc, char** argv) {
    DisableBusAutolaunch();
    QApplication app(argc, argv);
    QWidget window;
    window.resize(501, 235);
    QPushButton button("Init", &window);
    button.setGeometry(416, 202, 75, 25);
    window.show();
    return QApplication::exec();
}
