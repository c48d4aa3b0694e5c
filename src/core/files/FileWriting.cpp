/*
 * Creates missing folders from the top down, by recursing to the nearest existing ancestor first,
 * and writes whole buffers to a descriptor.
 */
#include "core/files/FileWriting.h"

#include "core/files/WriteProtection.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace tavo {

bool MakeMissingFolders(const std::string& folder, mode_t mode)
{
    struct stat info { };
    if (folder.empty() || stat(folder.c_str(), &info) == 0)
        return true;
    if (errno != ENOENT)
        return false;
    // Trailing slashes are skipped first: "/a/b/" gives slash 2 and parent "/a", not "/a/b" again.
    const std::size_t slash = folder.rfind('/', folder.find_last_not_of('/'));
    const std::string parent = slash == std::string::npos ? "." : slash == 0 ? "/" : folder.substr(0, slash);
    if (!MakeMissingFolders(parent, mode) || WriteProtected(parent))
        return false;
    // EEXIST counts as made: another process may have created it since the stat.
    return mkdir(folder.c_str(), mode) == 0 || errno == EEXIST;
}

bool WriteAll(int fd, const char* bytes, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = write(fd, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        // Zero counts as failure too, or the loop might never end.
        if (written <= 0)
            return false;
        bytes += written;
        size -= std::size_t(written);
    }
    return true;
}

} // namespace tavo
