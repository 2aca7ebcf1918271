// The smallest Qt Widgets program worth comparing the start-up with: a window of the same
// size holding one button.
#include <QApplication>
#include <QPushButton>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(501, 235);
    QPushButton button("Init", &window);
    button.setGeometry(416, 202, 75, 25);
    window.show();
    return QApplication::exec();
}
