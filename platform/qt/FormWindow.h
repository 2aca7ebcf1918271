#pragma once

#include <QWidget>

#include "Bitmap.h"

class TCustomForm;

// The window of a form. Its client area is painted from the form's graphic controls through
// an off-screen frame, and its mouse input is handed to the form's routing.
class FormWindow : public QWidget {
public:
    explicit FormWindow(TCustomForm& form);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    TCustomForm& form_;
    Bitmap frame_;
};
