#pragma once

#include <QPushButton>

// The widget of a button. Enter on it, when it has the focus, clicks it as Space does.
class ButtonWidget : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
