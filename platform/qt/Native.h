/*
 * Gives a windowed control sole ownership of its widget and converts rectangles to and from Qt's.
 */
#pragma once

#include <QWidget>
#include <memory>

#include "components/Control.h"

// What stands behind a windowed control: its widget.
struct TWinControl::Native {
    explicit Native(std::unique_ptr<QWidget> w) : widget(std::move(w)) {}
    std::unique_ptr<QWidget> widget;
};

inline QRect ToQRect(const TRect& r) {
    return QRect(r.Left, r.Top, r.Width(), r.Height());
}
// QRect::right() is one less: left 10, width 5 gives Right 15.
inline TRect FromQRect(const QRect& r) {
    return TRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
}
