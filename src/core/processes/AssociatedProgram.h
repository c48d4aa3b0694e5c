#pragma once

#include <QString>
#include <string>

namespace tavo {

// Results of opening a file in its program, numbered as the Windows shell
// numbers them (its SE_ERR_ codes); a value above 32 means the program was
// started. Only some are ever given here; each has its message.
enum class ShellResult : int {
    OutOfResources = 0,
    FileNotFound = 2,
    PathNotFound = 3,
    AccessDenied = 5,
    OutOfMemory = 8,
    BadProgramFile = 11,
    SharingViolation = 26,
    AssociationIncomplete = 27,
    DdeTimedOut = 28,
    DdeFailed = 29,
    DdeBusy = 30,
    NoAssociation = 31,
    LibraryNotFound = 32,
    Started = 33,
};

// Starts the default program for the file's type with the file, through GIO
// and without a shell. The path is file system bytes, used as given (a
// relative one from the current folder). Does not wait for the program.
ShellResult OpenWithDefaultProgram(const std::string& path);

// The message shown for a result, or an empty text when none is shown.
QString ShellResultMessage(ShellResult result);

} // namespace tavo
