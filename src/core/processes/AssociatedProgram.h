#pragma once

#include <QString>
#include <string>

namespace tavo {

// Results of opening a file in its program, numbered as the Windows shell
// numbers them; a value above 32 means the program was started.
namespace ShellResult {
constexpr int OutOfResources = 0;
constexpr int FileNotFound = 2;
constexpr int PathNotFound = 3;
constexpr int AccessDenied = 5;
constexpr int NoAssociation = 31;
constexpr int Started = 33;
} // namespace ShellResult

// Starts the default program for the file's type with the file, through GIO
// and without a shell. The path is file system bytes, used as given (a
// relative one from the current folder). Does not wait for the program.
int OpenWithDefaultProgram(const std::string& path);

// The message shown for a result, or an empty text when none is shown.
QString ShellResultMessage(int result);

} // namespace tavo
