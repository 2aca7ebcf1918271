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

    // Shows `title` in the window's title bar. On the screen, the title goes to the window
    // system behind whatever repaint the same event asked for, and only the latest of several
    // titles set meanwhile is sent.
    void ShowTitle(const QString& title);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    std::optional<PixelRows> BackingStorePixels();

    TCustomForm& form_;
    std::optional<QString> pendingTitle_;
    Bitmap frame_;  // only where the backing store cannot be painted in place
};
