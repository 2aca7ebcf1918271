/*
 * Paints two one-pixel rectangles, offset diagonally by one, as an etched frame, then the title
 * over its top line.
 */
#include "qt/GroupFrame.h"

#include <QPainter>

void GroupFrame::SetFrameTitle(const QString& title) {
    title_ = title;
    update();
}

void GroupFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Half the font's height puts the line behind the title's middle: a height of 16 gives 7.
    const int top = fontMetrics().height() / 2 - 1;
    const QRect frame(0, top, width() - 1, height() - 1 - top);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(frame.adjusted(1, 1, 0, 0));
    if (title_.isEmpty()) return;
    QRect text =
        fontMetrics().boundingRect(title_).translated(8, -fontMetrics().boundingRect(title_).top());
    text.adjust(-1, 0, 1, 0);
    // Blanks the frame behind the title, so it must follow both rectangles.
    painter.fillRect(text, palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(text, Qt::AlignCenter, title_);
}
