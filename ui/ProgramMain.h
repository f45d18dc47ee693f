// The program's entry: the windowing platform, the number format, the
// application object, the splash while the main window is created, the
// message loop and the teardown, in that order.
#pragma once

#include <string>

// When QT_QPA_PLATFORM is empty (unset or "") and both WAYLAND_DISPLAY and
// DISPLAY are not empty, sets QT_QPA_PLATFORM to "xcb"; otherwise changes
// nothing. Idempotent; never fails.
void ApplyQtPlatformDefault();

// Runs the graphical program with the process's arguments (the first one,
// when it names an existing file, is opened after the main window is first
// shown) and returns the exit code of the message loop. Version is the
// program's version text ("0.1.0").
int ProgramMain(int argc, char** argv, const std::string& Version);
