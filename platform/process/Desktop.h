#pragma once

#include <functional>
#include <string_view>

#include "system/Strings.h"

class NativeForm;

// What the application object asks of the desktop it runs on: the event loop, the error box
// and the program's icon. The window system's start-up provides it.
class Desktop {
public:
    virtual ~Desktop() = default;

    // The icon that stands for the program and every window it opens, as XPM source text.
    virtual void SetProgramIcon(std::string_view xpm) = 0;

    // Runs the event loop until QuitLoop.
    virtual void RunLoop() = 0;
    virtual void QuitLoop() = 0;
    // Runs `call` on the loop's next turn, outside whatever runs now. Throws when there is no
    // memory to queue it.
    virtual void CallSoon(std::function<void()> call) = 0;

    // Lets go of the pointer, which a window holds while a button is down over it.
    virtual void ReleasePointer() noexcept = 0;
    // The error box, modal to the whole program, over the window the user is in or else over
    // `mainWindow` while it shows; returns once it is dismissed. Throws when it cannot be built.
    virtual void ShowErrorBox(const String& caption, const String& text,
                              NativeForm* mainWindow) = 0;
};
