#pragma once

#include <cstdint>
#include <string>

namespace tavo {

struct FileFacts {
    bool regular = false; // a regular file, or a link to one
    std::int32_t size = 0; // the low 32 bits; 0 when it cannot be opened
};

// Whether the path names a regular file, and its size, from one open: the
// folder page needs every file's size. Opens without blocking, so a FIFO or
// device named like a file cannot hang it.
FileFacts ReadFileFacts(const std::string& path);

// The low 32 bits of the file's size, 0 when it cannot be opened.
std::int32_t FileSizeOf(const std::string& path);

} // namespace tavo
