#pragma once

#include <QWidget>
#include <optional>

#include "Bitmap.h"

class QPainter;
class TCustomForm;

// The window of a form. Its client area is painted from the form's graphic controls, and its
// mouse input is handed to the form's routing; both go through the application's guard.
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
    std::optional<PixelRows> BackingStorePixels(QPainter& painter);

    TCustomForm& form_;
    Bitmap frame_;  // only where the backing store cannot be painted in place
};
