#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <optional>

#include "core/Bitmap.h"

class QPainter;
class TCustomForm;

// The window of a form. Its client area is painted from the form's graphic controls, and its
// mouse input is handed to the form's routing; both go through the application's guard.
class FormWindow : public QWidget {
public:
    explicit FormWindow(TCustomForm& form);

    // Shows `title` in the window's title bar. On the screen, the title goes to the window
    // system behind whatever repaint the same event asked for, no more often than a screen
    // shows a new frame, and of several titles set meanwhile only the latest is sent.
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
    std::optional<core::PixelRows> BackingStorePixels();
    void PostTitle();

    TCustomForm& form_;
    std::optional<QString> pendingTitle_;
    QElapsedTimer sinceTitle_;  // since a title last went to the window system
    QTimer titleTimer_;         // until the next one may go
    core::Bitmap frame_;        // only where the backing store cannot be painted in place
};
