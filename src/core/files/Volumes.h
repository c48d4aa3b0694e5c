#pragma once

#include <string>
#include <vector>

namespace tavo {

// True for a mounted file system that can hold the user's files, false for the
// kernel's pseudo file systems, memory file systems and system mounts.
bool HoldsUserFiles(const std::string& mountPoint, const std::string& fsType);

// The mount points of the volumes that hold user files: "/" first, then the
// others by name.
std::vector<std::string> ListUserVolumes();

// The volume (from volumes) whose mount point holds path: the longest mount
// point that is path itself or one of its ancestors; "/" when none is.
std::string VolumeOf(const std::string& path, const std::vector<std::string>& volumes);

} // namespace tavo
