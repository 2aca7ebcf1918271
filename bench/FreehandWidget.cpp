// What a Qt programmer would write for freehand drawing: a white image in a window of the
// program's size, a painter opened on it for each move, and a repaint of what the segment
// touched. The pen is black and one pixel wide, as the program's is before Init.
// With --title it also shows the pointer's position in its title on every move, as the
// program does, under the title "titled_freehand" until the first.
//
//     freehand_widget [--title]
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

namespace {

class Freehand : public QWidget {
public:
    explicit Freehand(bool titled) : image_(501, 235, QImage::Format_RGB32), titled_(titled) {
        image_.fill(Qt::white);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setWindowTitle(titled ? "titled_freehand" : "freehand");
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
        if (titled_) setWindowTitle(QString::number(at.x()) + ", " + QString::number(at.y()));
    }
    void paintEvent(QPaintEvent* event) override {
        QPainter(this).drawImage(event->rect(), image_, event->rect());
    }

private:
    QImage image_;
    bool titled_;
    QPoint last_;
};

}  // namespace

int main(int argc, char** argv) {
    // Read before the toolkit takes the options it knows out of the arguments.
    const bool titled = argc > 1 && QByteArray(argv[1]) == "--title";
    QApplication app(argc, argv);
    Freehand window(titled);
    window.show();
    return QApplication::exec();
}
