#pragma once

#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace tavo {

class TMainForm;

// The application id: the desktop file's name and the Wayland app id.
inline constexpr char DesktopFileName[] = "io.github.tavophoto.TAVOPhoto";

// What must happen before the application object exists: the web view's
// private scheme, and the engine's sandbox switched off when running as root
// (the sandbox cannot run as root).
void PrepareProcess();

// The program: builds the main window, runs the message loop, returns the
// exit status. onShown, when given, runs once the main window is shown with
// its first document (the start-up benchmark stops its clock there). path is
// the command line's (see OpenMainWindow).
int RunApplication(
    int argc, char** argv, const std::function<void(QWidget&)>& onShown = {}, const std::string& path = {});

// The program as `TAVOPhoto` runs it: reads the command line, answers what
// needs no window, else prepares the process and runs the application on the
// command line's path. onShown as for RunApplication.
int RunProgram(int argc, char** argv, const std::function<void(QWidget&)>& onShown = {});

// Builds and shows the main window on the command line's path: a folder, or a
// picture viewed in its folder; with no path, on the settings' start folder.
// A path that cannot be opened is written to standard error and reported, and
// the window starts as without one.
std::unique_ptr<TMainForm> OpenMainWindow(const std::string& path);

} // namespace tavo
