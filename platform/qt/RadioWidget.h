#pragma once

#include <QRadioButton>

// The widget of one item of a radio group. The arrow keys step through the group's items in
// their order, whatever the columns, and choose the item they land on; past either end they
// wrap round.
class RadioWidget : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
