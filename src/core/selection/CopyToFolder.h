#pragma once

#include <string>
#include <system_error>

namespace tavo {

// The copy of the picture in selection row `row`: "%s/%04d_%s" with the
// folder text unchanged (a trailing '/' gives two), the row number with at
// least four digits, and the picture's name.
std::string CopyTargetName(const std::string& folder, int row, const std::string& name);

// True when path names an existing folder (through links); false for a file
// or nothing.
bool FolderExists(const std::string& path);

// True when something of that name is there (a link is not followed).
bool PathTaken(const std::string& path);

// What a copy does with a file already at its target name.
enum class ExistingTarget { Keep, Replace };

// Copies source to target. The bytes go to a temporary file in the target's
// folder that is renamed into place once complete, so a failure leaves
// neither a partial copy under the target name nor a damaged earlier file of
// that name. With Keep a file at the target name fails the copy (file
// exists) and stays; with Replace it is replaced unless it is write-protected
// (permission denied). Returns the failure, or an empty code on success.
std::error_code CopyFileTo(const std::string& source, const std::string& target, ExistingTarget existing);

// "Error Message:\n\t%s\n\t\t%s fails to copy to destination.\n\n"
std::string CopyFailureEntry(const std::string& reason, const std::string& source);

} // namespace tavo
