// What a Qt programmer would write for freehand drawing: a white image in a window of the
// program's size, a painter opened on it for each move, and a repaint of what the segment
// touched. The pen is black and one pixel wide, as the program's is before Init.
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

namespace {

class Freehand : public QWidget {
public:
    Freehand() : image_(501, 235, QImage::Format_RGB32) {
        image_.fill(Qt::white);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setWindowTitle("freehand");
        resize(image_.size());
    }

protected:
    void mousePressEvent(QMouseEvent* event) override { last_ = event->position().toPoint(); }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (!event->buttons()) return;
        const QPoint at = event->position().toPoint();
        QPainter painter(&image_);
        painter.setPen(QPen(Qt::black, 1));
        painter.drawLine(last_, at);
        painter.end();
        update(QRect(last_, at).normalized().adjusted(-1, -1, 1, 1));
        last_ = at;
    }
    void paintEvent(QPaintEvent* event) override {
        QPainter(this).drawImage(event->rect(), image_, event->rect());
    }

private:
    QImage image_;
    QPoint last_;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Freehand window;
    window.show();
    return QApplication::exec();
}
