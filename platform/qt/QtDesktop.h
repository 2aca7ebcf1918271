#pragma once

#include "process/Desktop.h"

// The application's event loop, error box and icon in Qt.
class QtDesktop : public Desktop {
public:
    void SetProgramIcon(std::string_view xpm) override;
    void RunLoop() override;
    void QuitLoop() override;
    void CallSoon(std::function<void()> call) override;
    void ReleasePointer() noexcept override;
    void ShowErrorBox(const String& caption, const String& text, NativeForm* mainWindow) override;
};
