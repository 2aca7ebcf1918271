#pragma once

#include <QPushButton>

#include "qt/NativeWidget.h"

class TButton;

// The widget of a button: its clicks go to the button. Enter on it, when it has the focus,
// clicks it at once, as the release of Space does; no animation holds the click back.
class ButtonWidget : public NativeWidget<QPushButton, NativeButton> {
public:
    explicit ButtonWidget(TButton& button);

    void SetText(const String& text) override { setText(QString::fromStdString(text)); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
