#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace tavo {

struct FileFacts {
    bool regular = false; // a regular file, or a link to one
    std::int64_t size = 0; // in bytes; 0 when it cannot be read
};

// Whether the path names a regular file, and its size, from the file's
// status alone: no open, which on a network file system costs a round trip
// and on a FIFO named like a file could hang. A file we may not read has
// size 0, as when an open for reading fails.
FileFacts ReadFileFacts(const std::string& path);

// The same for a name inside an open folder (its descriptor): no path to
// walk again for each entry of a scan.
FileFacts ReadFileFactsAt(int folder, const char* name);

// The file's size in bytes, 0 when it cannot be read. All 64 bits: the low
// 32 alone made a file of 2 GiB or more negative.
std::int64_t FileSizeOf(const std::string& path);

// The bytes of the open file from offset start on; UINT64_MAX when it is no
// regular file (a pipe, a device), whose reads alone tell.
std::uint64_t FileBytesFrom(std::FILE* file, long start);

} // namespace tavo
