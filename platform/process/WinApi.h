#pragma once

// The shape of a program's entry, as the platform's start-up calls it.
using HINSTANCE = void*;
using LPSTR = char*;

constexpr int SW_SHOWNORMAL = 1;

// Provided by the program; called once the platform and `Application` are up.
int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);
