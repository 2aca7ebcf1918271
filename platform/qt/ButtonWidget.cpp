/*
 * Sends the button's clicks, from mouse or keyboard, through Deliver, so that no exception from a
 * handler unwinds into Qt.
 */
#include "qt/ButtonWidget.h"

#include <QKeyEvent>

#include "components/Button.h"
#include "process/Application.h"

ButtonWidget::ButtonWidget(TButton& button) {
    setAutoDefault(false);
    setFocusPolicy(Qt::StrongFocus);
    // The lambda holds the button by reference, so the button must outlive any click.
    QObject::connect(this, &QPushButton::clicked, [&button] {
        Application->Deliver(TApplication::Delivery::Event, [&button] { button.Click(); });
    });
}

void ButtonWidget::keyPressEvent(QKeyEvent* event) {
    // The keypad's Enter comes with the keypad's modifier; it clicks as Return does.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        click();
        return;
    }
    // Enter with Shift, Ctrl or Alt held ends up here, as Space does.
    QPushButton::keyPressEvent(event);
}
