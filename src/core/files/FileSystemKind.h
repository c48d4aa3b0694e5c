#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace tavo {

// The file systems whose rules a copy must keep beyond the ones of Linux:
// those made for Windows (a USB stick, a camera card, a Windows disk or
// share) refuse some names, and FAT holds no file of 4 GiB or more.
enum class FileSystemKind { Posix, Fat, ExFat, Ntfs, Smb };

// The kind from statfs's f_type; for a FUSE file system (whose f_type says
// only FUSE) from its type in the mount table ("fuseblk", "fuse.exfat"...).
FileSystemKind FileSystemKindOfType(std::int64_t fileSystemType, std::string_view mountType);

// The type /proc/self/mountinfo gives the mount of the device device
// ("major:minor" in its third field), or "" when no line has it.
std::string MountTypeOfDevice(std::string_view mountInfo, dev_t device);

// The kind of the file system that holds the open folder.
FileSystemKind FileSystemKindOf(int folder);

// True for the kinds that refuse the names Windows refuses.
bool KeepsWindowsNames(FileSystemKind kind);

// The largest file the kind can hold, in bytes.
std::uint64_t LargestFileOf(FileSystemKind kind);

// Room an unprivileged writer may still take on the file system of the open
// folder, and the unit a file's room is counted in; all there is when the
// file system does not tell.
struct FreeRoom {
    std::uint64_t bytes = 0;
    std::uint64_t block = 1;
};
FreeRoom FreeRoomOf(int folder);

} // namespace tavo
