#pragma once

#include <QPixmap>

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
    // The box's icon, drawn as the program starts: looked up in the icon theme only once the box
    // is wanted, with no memory left, it crashes the toolkit instead of failing.
    QPixmap errorIcon_;
};
