#pragma once

#include <functional>

class QWidget;

namespace tavo {

// What must happen before the application object exists: the web view's
// private scheme, and the engine's sandbox switched off when running as root
// (the sandbox cannot run as root).
void PrepareProcess();

// The program: builds the main window, runs the message loop, returns the
// exit status. onShown, when given, runs once the main window is shown with
// its first document (the start-up benchmark stops its clock there).
int RunApplication(int argc, char** argv, const std::function<void(QWidget&)>& onShown = {});

} // namespace tavo
