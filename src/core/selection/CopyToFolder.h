#pragma once

#include "core/files/FileDescriptor.h"

#include <atomic>
#include <cstdint>
#include <functional>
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

// What a running copy is told and tells, on the thread that runs it: a flag
// that stops it, and the bytes of the file copied so far.
struct CopyControl {
    const std::atomic<bool>* cancel = nullptr;
    std::function<void(std::uint64_t copied)> progress;
};

// Copies source to target. The bytes go to a temporary file in the target's
// folder, which is flushed to the device (fdatasync), given the source's
// modification and access times and renamed into place once complete, so a
// failure leaves neither a partial copy under the target name nor a damaged
// earlier file of that name. With Keep a file at the target name fails the
// copy (file exists) and stays; with Replace it is replaced unless it is
// write-protected (permission denied). A cancel during the copy removes the
// partial copy and gives operation_canceled. Returns the failure, or an empty
// code on success. The folder's own flush is FlushFolder's.
std::error_code CopyFileTo(
    const std::string& source, const std::string& target, ExistingTarget existing, const CopyControl& control = {});

// CopyFileTo in its steps, so that one copy is flushed while the next is
// written: a copy under its temporary name in the target's folder, removed
// when this goes unless it was put in place.
class TemporaryCopy {
public:
    TemporaryCopy() = default;
    ~TemporaryCopy();
    TemporaryCopy(const TemporaryCopy&) = delete;
    TemporaryCopy& operator=(const TemporaryCopy&) = delete;

    // Copies the bytes, the mode and the times.
    std::error_code Write(
        const std::string& source, const std::string& target, ExistingTarget existing, const CopyControl& control);
    // Flushes it to the device and closes it.
    std::error_code Flush();
    // Gives it the target's name.
    std::error_code PutInPlace();

private:
    FileDescriptor file_;
    std::string temporary_;
    std::string target_;
    ExistingTarget existing_ = ExistingTarget::Keep;
};

// Flushes the open folder (its entries: the renames) and then its whole file
// system (syncfs), which reports a write of any copy that did not reach the
// device. Returns the failure, or an empty code.
std::error_code FlushFolder(int folder);

// Removes the temporary copies a killed run of ours left in the folder:
// entries named exactly as ours are (".TAVOPhoto-copy-PID-N") whose process
// is gone. Returns how many were removed.
int RemoveLeftoverCopies(const std::string& folder);

// "Error Message:\n\t%s\n\t\t%s fails to copy to destination.\n\n"
std::string CopyFailureEntry(const std::string& reason, const std::string& source);

} // namespace tavo
