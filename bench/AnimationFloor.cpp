// The least a Qt program does to animate what the program's sprite animates: a timer every
// 100 ms and update() of a 30 × 20 rectangle, which takes the next of two colours, in a window
// of the program's size with its button "Init", which is painted once, where the program has
// it. What it costs while running is the floor for the program's own.
#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

namespace {

class Blinker : public QWidget {
public:
    Blinker() {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setWindowTitle("animation_floor");
        resize(501, 235);
        button_.setGeometry(416, 202, 75, 25);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] {
            on_ = !on_;
            update(kBlock);
        });
        timer_.start(100);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.fillRect(event->rect(), palette().window());
        painter.fillRect(kBlock, on_ ? Qt::blue : Qt::green);
    }

private:
    static constexpr QRect kBlock{5, 20, 30, 20};
    QPushButton button_{"Init", this};
    QTimer timer_;
    bool on_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Blinker window;
    window.show();
    return QApplication::exec();
}
