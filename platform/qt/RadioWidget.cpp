/*
 * Moves focus and choice together through the button group on an arrow key, and leaves other keys,
 * and arrows with Ctrl, Alt or Meta, to Qt.
 */
#include "qt/RadioWidget.h"

#include <QButtonGroup>
#include <QKeyEvent>

void RadioWidget::keyPressEvent(QKeyEvent* event) {
    int step = 0;
    switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up:
            step = -1;
            break;
        case Qt::Key_Right:
        case Qt::Key_Down:
            step = 1;
            break;
        default:
            break;
    }
    QList<QAbstractButton*> items = group() ? group()->buttons() : QList<QAbstractButton*>();
    if (step == 0 || items.isEmpty() ||
        (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        QRadioButton::keyPressEvent(event);
        return;
    }
    qsizetype count = items.size();
    // Adding count keeps the sum from going negative: of 3 items, Left on item 0 gives (0 - 1 + 3)
    // % 3 = 2.
    QAbstractButton* next = items[(items.indexOf(this) + step + count) % count];
    next->setFocus(step < 0 ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    next->click();
}
