#pragma once
// Start-up of the window system: pixel-exact drawing (no high-DPI scaling) and the default font.

#include <QApplication>

#include <memory>

// Sets the environment Qt reads when the application object is made (scaling off, factor 1).
// Call before any QApplication exists.
void PrepareQtEnvironment();
// Application-wide settings once the QApplication exists: the default 12 px font.
void ApplyApplicationDefaults();
// Both of the above around making the application object.
std::unique_ptr<QApplication> PlatformInit(int& argc, char** argv);
