#include "core/files/FileSize.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavo {

FileFacts ReadFileFactsAt(int folder, const char* name)
{
    FileFacts facts;
    struct stat info { };
    // Follows links, as an open would; a FIFO or device is never opened.
    if (fstatat(folder, name, &info, 0) != 0 || !S_ISREG(info.st_mode))
        return facts;
    facts.regular = true;
    // A file that everyone may read needs no further question; another is
    // asked about as an open would be, so one we may not read counts 0.
    if ((info.st_mode & 0444) != 0444 && faccessat(folder, name, R_OK, AT_EACCESS) != 0)
        return facts;
    facts.size = std::int64_t(info.st_size);
    return facts;
}

FileFacts ReadFileFacts(const std::string& path)
{
    return ReadFileFactsAt(AT_FDCWD, path.c_str());
}

std::int64_t FileSizeOf(const std::string& path)
{
    return ReadFileFacts(path).size;
}

std::uint64_t FileBytesFrom(std::FILE* file, long start)
{
    struct stat status { };
    if (fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < start)
        return UINT64_MAX;
    return std::uint64_t(status.st_size - start);
}

} // namespace tavo
