#pragma once

#include "process/Desktop.h"
#include "system/Strings.h"

// The steps of the process's start that need no window system; the window system's start-up
// runs them around bringing the toolkit up.

// The executable's file name without its extension: the program's name in the error box and
// in what it says on stderr.
String ProgramName(const char* argv0);

// Fewer free descriptors than a start needs would end it part-way, in whichever library found
// none left; better to say so, on stderr, before it begins. What is free is what the limit
// leaves beside the descriptors already open, those inherited from the parent among them.
// Raises the soft limit where it can.
bool EnoughDescriptors(const String& programName);

// Whether the process is out of descriptors, or as good as: a library whose connection failed
// for want of a second one has closed the first again by the time it says so.
bool OutOfDescriptors();

// Which displays the window system was asked to open, in the words a user would look for.
String DisplaysTried();

// Assistive technology is found through the session bus, and nothing else the program does
// uses one; where there is none, libdbus would start one of its own (dbus-launch
// --autolaunch) that outlives the program, so the toolkit is told there is none to be had.
void DisableBusAutolaunch();

// Makes the application object on `desktop`, runs the program's WinMain and takes the
// application down again; returns what WinMain returned.
int RunProgram(Desktop& desktop, const String& programName);
