/*
 * Filters the system's mounted volumes down to those for user files and finds which of them a path
 * belongs to. Both steps rest on one test that compares whole path parts.
 */
#include "core/files/Volumes.h"

#include "core/base/NaturalOrder.h"

#include <QFile>
#include <QStorageInfo>
#include <algorithm>
#include <set>

namespace tavo {
namespace {

// The byte after the folder must be '/', so "/mnt/ab" is not under "/mnt/a". The root needs its
// own case because it already ends in that slash.
bool IsUnder(const std::string& path, const std::string& folder)
{
    if (folder == "/")
        return !path.empty() && path[0] == '/';
    return path == folder
        || (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/');
}

} // namespace

bool HoldsUserFiles(const std::string& mountPoint, const std::string& fsType)
{
    static const std::set<std::string> pseudo = { "proc", "sysfs", "devtmpfs", "devpts", "tmpfs", "ramfs", "cgroup",
        "cgroup2", "pstore", "bpf", "debugfs", "tracefs", "securityfs", "mqueue", "hugetlbfs", "configfs", "fusectl",
        "autofs", "binfmt_misc", "nsfs", "efivarfs", "squashfs", "overlay", "rpc_pipefs", "selinuxfs",
        "fuse.gvfsd-fuse", "fuse.portal", "nfsd", "tracefs" };
    if (mountPoint == "/")
        return true;
    // The type is checked before the place, so a tmpfs is refused even under /run/media.
    if (pseudo.count(fsType) != 0)
        return false;
    // Removable media mount under /run/media; the rest of /run is the system's.
    if (IsUnder(mountPoint, "/run/media"))
        return true;
    for (const char* system : { "/proc", "/sys", "/dev", "/run", "/boot", "/snap", "/var/lib" }) {
        if (IsUnder(mountPoint, system))
            return false;
    }
    return true;
}

std::vector<std::string> ListUserVolumes()
{
    std::vector<std::string> volumes { "/" };
    for (const QStorageInfo& info : QStorageInfo::mountedVolumes()) {
        const std::string mountPoint = QFile::encodeName(info.rootPath()).toStdString();
        const std::string fsType = info.fileSystemType().toStdString();
        if (mountPoint == "/" || !info.isValid() || !HoldsUserFiles(mountPoint, fsType))
            continue;
        // Several mounts can share one mount point; it is listed once.
        if (std::find(volumes.begin(), volumes.end(), mountPoint) == volumes.end())
            volumes.push_back(mountPoint);
    }
    // Sorting starts at the second entry to keep "/" in front.
    std::sort(volumes.begin() + 1, volumes.end(), NaturalLess);
    return volumes;
}

std::string VolumeOf(const std::string& path, const std::vector<std::string>& volumes)
{
    std::string best = "/";
    for (const std::string& volume : volumes) {
        // For "/mnt/usb/a" both "/mnt" and "/mnt/usb" match; the longer wins whatever the list's
        // order.
        if (IsUnder(path, volume) && volume.size() > best.size())
            best = volume;
    }
    return best;
}

} // namespace tavo
