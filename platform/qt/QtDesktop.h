#pragma once

#include <QObject>
#include <QPixmap>
#include <optional>

#include "process/Desktop.h"

// The application's event loop, error box and icon in Qt. Made once the toolkit is up.
class QtDesktop : public Desktop {
public:
    QtDesktop();
    void SetProgramIcon(std::string_view xpm) override;
    void RunLoop() override;
    void QuitLoop() override;
    void CallSoon(std::function<void()> call) override;
    void ReleasePointer() noexcept override;
    void ShowErrorBox(const String& caption, const String& text, NativeForm* mainWindow) override;

private:
    // Sees the program's first paint go by, and then lets go.
    class FirstPaint : public QObject {
    public:
        explicit FirstPaint(QtDesktop& desktop) : desktop_(desktop) {}

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override;

    private:
        QtDesktop& desktop_;
    };

    const QPixmap& ErrorIcon();

    // The box's icon, drawn once while there is memory to spare: looked up in the icon theme
    // only once the box is wanted, with no memory left, it crashes the toolkit instead of failing.
    // The lookup reads and parses the theme's index, about a tenth of the start, so it waits until
    // the first frame is on its way to the screen; a box wanted before that draws it then.
    std::optional<QPixmap> errorIcon_;
    FirstPaint firstPaint_{*this};
};
