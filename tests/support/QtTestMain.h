#pragma once
// The main() of the widget test executables: one application object on the main thread, prepared as
// the program prepares its own, then every test case.

#include <functional>

class CTempFolder;

namespace testsupport {

// Runs every test case under one application object; the result for main().
int RunQtTests(int argc, char** argv);

// The same in a fresh working folder that sees the generated skin pictures (img3/, when the build
// makes them) and what fnPrepare writes there; the folder goes afterwards.
int RunQtTestsInWorkFolder(int argc, char** argv, const std::function<void(const CTempFolder&)>& fnPrepare = {});

}  // namespace testsupport
