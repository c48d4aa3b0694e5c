#pragma once

#include <cstddef>
#include <string>
#include <sys/types.h>

namespace tavo {

// Makes the folder and the folders above it that are missing, each with
// mode. A parent whose mode bits forbid writing stops it, for root too (a
// folder marked read-only stays so, whoever runs the program).
bool MakeMissingFolders(const std::string& folder, mode_t mode);

// Writes all of the bytes, again after an interrupted or short write.
bool WriteAll(int fd, const char* bytes, std::size_t size);

} // namespace tavo
