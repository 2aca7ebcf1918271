#pragma once

#include <QPushButton>

class TButton;

// The widget of a button: its clicks go to the button. Enter on it, when it has the focus,
// clicks it at once, as the release of Space does; no animation holds the click back.
class ButtonWidget : public QPushButton {
public:
    explicit ButtonWidget(TButton& button);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
