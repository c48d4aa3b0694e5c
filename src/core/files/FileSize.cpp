#include "core/files/FileSize.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavo {

FileFacts ReadFileFacts(const std::string& path)
{
    FileFacts facts;
    struct stat info { };
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        // A file we may not read is still a file, of size 0.
        facts.regular = stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
        return facts;
    }
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        facts.regular = true;
        facts.size = static_cast<std::int32_t>(static_cast<std::uint32_t>(info.st_size & 0xFFFFFFFF));
    }
    close(fd);
    return facts;
}

std::int32_t FileSizeOf(const std::string& path)
{
    return ReadFileFacts(path).size;
}

} // namespace tavo
