/*
 * Tests one write bit, picked by the process's effective ids. The first class that fits decides
 * alone: the owner of a file with mode 0466 is denied although others may write. A link itself is
 * never reported as protected.
 */
#include "core/files/WriteProtection.h"

#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tavo {
namespace {

bool InGroup(gid_t group)
{
    if (group == getegid())
        return true;
    // Asking with size 0 returns only the number of groups.
    const int count = getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int got = getgroups(count, groups.data());
    for (int i = 0; i < got; ++i) {
        if (groups[static_cast<std::size_t>(i)] == group)
            return true;
    }
    return false;
}

} // namespace

bool WriteProtected(const std::string& path)
{
    struct stat info { };
    if (lstat(path.c_str(), &info) != 0 || S_ISLNK(info.st_mode))
        return false;
    const mode_t bit = info.st_uid == geteuid() ? S_IWUSR : InGroup(info.st_gid) ? S_IWGRP : S_IWOTH;
    return (info.st_mode & bit) == 0;
}

} // namespace tavo
