#include "core/files/FileSystemKind.h"

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace tavo {
namespace {

// The f_type values of <linux/magic.h> and of the drivers that keep theirs.
constexpr std::int64_t MsdosMagic = 0x4d44;
constexpr std::int64_t ExfatMagic = 0x2011BAB0;
constexpr std::int64_t NtfsMagic = 0x5346544e;
constexpr std::int64_t Ntfs3Magic = 0x7366746e;
constexpr std::int64_t SmbMagic = 0x517B;
constexpr std::int64_t CifsMagic = 0xFF534D42;
constexpr std::int64_t Smb2Magic = 0xFE534D42;
constexpr std::int64_t FuseMagic = 0x65735546;

} // namespace

FileSystemKind FileSystemKindOfType(std::int64_t fileSystemType, std::string_view mountType)
{
    switch (fileSystemType) {
    case MsdosMagic:
        return FileSystemKind::Fat;
    case ExfatMagic:
        return FileSystemKind::ExFat;
    case NtfsMagic:
    case Ntfs3Magic:
        return FileSystemKind::Ntfs;
    case SmbMagic:
    case CifsMagic:
    case Smb2Magic:
        return FileSystemKind::Smb;
    case FuseMagic:
        break;
    default:
        return FileSystemKind::Posix;
    }
    // A FUSE driver on a block device mounts as "fuseblk": exfat-fuse or
    // ntfs-3g, drivers for Windows' sticks and disks, whose rules are alike.
    const struct {
        std::string_view type;
        FileSystemKind kind;
    } fuseTypes[] = {
        { "fuseblk", FileSystemKind::ExFat },
        { "fuse.exfat", FileSystemKind::ExFat },
        { "fuse.ntfs-3g", FileSystemKind::Ntfs },
        { "fuse.ntfs", FileSystemKind::Ntfs },
        { "fuse.fusefat", FileSystemKind::Fat },
    };
    for (const auto& fuse : fuseTypes)
        if (mountType == fuse.type)
            return fuse.kind;
    return FileSystemKind::Posix;
}

std::string MountTypeOfDevice(std::string_view mountInfo, dev_t device)
{
    const std::string wanted = std::to_string(major(device)) + ":" + std::to_string(minor(device));
    std::string found;
    // The last line wins: a later mount over the same device's place hides
    // the earlier one.
    while (!mountInfo.empty()) {
        const std::size_t end = mountInfo.find('\n');
        const std::string_view line = mountInfo.substr(0, end);
        mountInfo = end == std::string_view::npos ? std::string_view() : mountInfo.substr(end + 1);
        // Fields: id, parent id, major:minor, root, mount point, options,
        // optional fields, "-", type, source, super options.
        std::size_t at = 0;
        std::string_view fields[3];
        for (std::string_view& field : fields) {
            const std::size_t space = line.find(' ', at);
            field = line.substr(at, space == std::string_view::npos ? std::string_view::npos : space - at);
            at = space == std::string_view::npos ? line.size() : space + 1;
        }
        if (fields[2] != wanted)
            continue;
        const std::size_t dash = line.find(" - ");
        if (dash == std::string_view::npos)
            continue;
        const std::string_view rest = line.substr(dash + 3);
        found = std::string(rest.substr(0, rest.find(' ')));
    }
    return found;
}

FileSystemKind FileSystemKindOf(int folder)
{
    struct statfs facts { };
    if (fstatfs(folder, &facts) != 0)
        return FileSystemKind::Posix;
    std::string mountType;
    if (static_cast<std::int64_t>(facts.f_type) == FuseMagic) {
        struct stat info { };
        std::ifstream table("/proc/self/mountinfo");
        if (fstat(folder, &info) == 0 && table) {
            const std::string text((std::istreambuf_iterator<char>(table)), std::istreambuf_iterator<char>());
            mountType = MountTypeOfDevice(text, info.st_dev);
        }
    }
    return FileSystemKindOfType(static_cast<std::int64_t>(facts.f_type), mountType);
}

bool KeepsWindowsNames(FileSystemKind kind)
{
    return kind != FileSystemKind::Posix;
}

std::uint64_t LargestFileOf(FileSystemKind kind)
{
    // FAT keeps a file's size in 32 bits.
    return kind == FileSystemKind::Fat ? 0xFFFFFFFFull : UINT64_MAX;
}

FreeRoom FreeRoomOf(int folder)
{
    struct statvfs facts { };
    // A file system that tells no size at all (some FUSE drivers) does not
    // know its room: a full one fails its copies one by one instead.
    if (fstatvfs(folder, &facts) != 0 || facts.f_blocks == 0)
        return { UINT64_MAX, 1 };
    const std::uint64_t unit = facts.f_frsize ? facts.f_frsize : facts.f_bsize;
    return { static_cast<std::uint64_t>(facts.f_bavail) * unit, unit ? unit : 1 };
}

} // namespace tavo
