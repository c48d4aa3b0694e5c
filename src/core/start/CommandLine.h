#pragma once

#include "core/base/Translation.h"

#include <cstdio>
#include <string>
#include <vector>

namespace tavo {

// What the command line asks for: TAVOPhoto [options] [PATH].
struct CommandLine {
    enum class Action { Start, Help, Version, BadUsage };
    Action action = Action::Start;
    std::string path; // as given, in the file system's bytes (maybe a file:// URI); empty for none
    std::vector<std::string> ignored; // further paths: only the first is opened
    std::string error; // why the usage was bad
};

// Reads the arguments as the file system's bytes (arguments[0] is the
// program). No application object is needed.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// A file:// URI (as file managers pass, host empty or "localhost") becomes
// its path with every %XX as that byte, so names that are not UTF-8 arrive
// unchanged; anything else is a path already. Throws AppError for a URI of
// another host.
std::string PathFromArgument(const std::string& argument);

std::string VersionText(); // "TAVOPhoto 1.0.0"

// True when Qt has somewhere to show a window: an X or Wayland display, or a
// platform chosen with QT_QPA_PLATFORM.
bool HasDisplay();

// Answers what needs no window (help, version, bad usage, no display) on the
// given streams, in the language given, and returns the exit status; -1 when
// the window should start (after a warning naming the paths that are ignored).
int AnswerWithoutWindow(const CommandLine& command, Language language, std::FILE* out, std::FILE* err);

} // namespace tavo
