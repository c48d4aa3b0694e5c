/*
 * Tests how picture names are made fit for Windows file systems and how the kind of a file system
 * is told. WindowsName is checked name by name. FileSystemKindOfType decides by a type number, and
 * where several file systems share one number, by the mount type that MountTypeOfDevice finds in a
 * mount table. FileSystemKindOf and FreeRoomOf are then tried on a real open folder.
 */
#include "core/files/WindowsName.h"
#include "core/files/FileSystemKind.h"
#include "support/TestFiles.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace tavo {
namespace {

TEST(WindowsName, ChangesOnlyWhatWindowsFileSystemsRefuse)
{
    struct Case {
        const char* what;
        std::string name;
        std::string safe;
    };
    // Each refused character or unreadable byte becomes one underscore, so "\xFF\xFE" gives two.
    // Dots and blanks are replaced at the end of a name and kept elsewhere. Valid CP950 pairs are
    // turned into UTF-8, but in a name with proper UTF-8 characters a bad byte is replaced and the
    // characters stay.
    const Case cases[] = {
        { "plain", "0001_IMG_0001.JPG", "0001_IMG_0001.JPG" },
        { "UTF-8 Chinese", "0002_相片.jpg", "0002_相片.jpg" },
        { "leading dot and inner spaces", "0003_.a b.jpg", "0003_.a b.jpg" },
        { "each forbidden character", "0004_a:b?c\"d<e>f|g*h\\i.jpg", "0004_a_b_c_d_e_f_g_h_i.jpg" },
        { "control characters", std::string("0005_a\x01\tb\x7f.jpg"), "0005_a__b_.jpg" },
        { "trailing dots", "0006_a.jpg..", "0006_a.jpg__" },
        { "trailing spaces and dots", "0007_a.jpg . ", "0007_a.jpg___" },
        { "CP950 bytes read as Big5", "0008_\xB0\xAA\xA4\xA4.jpg", "0008_高中.jpg" },
        { "CP950 bytes with a forbidden character", "0009_\xA4\xA4:\xA4\xE5.jpg", "0009_中_文.jpg" },
        { "bytes that are neither", "0010_\xFF\xFE.jpg", "0010___.jpg" },
        { "a cut CP950 character", "0011_a\xB0", "0011_a_" },
        { "a UTF-8 name with a bad byte", "0012_相\xFF.jpg", "0012_相_.jpg" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowsName(c.name), c.safe) << c.what;
}

TEST(FileSystemKind, FromTheTypeAndTheMountTable)
{
    struct Case {
        std::int64_t type;
        const char* mountType;
        FileSystemKind kind;
    };
    // The rows with 0x65735546 differ in their mount type alone, and an unknown or empty mount
    // type falls back to Posix.
    const Case cases[] = {
        { 0xEF53, "", FileSystemKind::Posix }, // ext4
        { 0x01021994, "", FileSystemKind::Posix }, // tmpfs
        { 0x4d44, "", FileSystemKind::Fat },
        { 0x2011BAB0, "", FileSystemKind::ExFat },
        { 0x7366746e, "", FileSystemKind::Ntfs },
        { 0xFF534D42, "", FileSystemKind::Smb },
        { 0xFE534D42, "", FileSystemKind::Smb },
        { 0x65735546, "fuseblk", FileSystemKind::ExFat },
        { 0x65735546, "fuse.exfat", FileSystemKind::ExFat },
        { 0x65735546, "fuse.ntfs-3g", FileSystemKind::Ntfs },
        { 0x65735546, "fuse.fusefat", FileSystemKind::Fat },
        { 0x65735546, "fuse.sshfs", FileSystemKind::Posix },
        { 0x65735546, "", FileSystemKind::Posix },
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileSystemKindOfType(c.type, c.mountType), c.kind) << std::hex << c.type << " " << c.mountType;
    // The largest FAT file is 2^32 - 1 bytes, one byte short of 4 GiB.
    EXPECT_EQ(LargestFileOf(FileSystemKind::Fat), 4294967295u);
    EXPECT_GT(LargestFileOf(FileSystemKind::ExFat), 4294967296u);
    EXPECT_FALSE(KeepsWindowsNames(FileSystemKind::Posix));
    for (FileSystemKind kind :
        { FileSystemKind::Fat, FileSystemKind::ExFat, FileSystemKind::Ntfs, FileSystemKind::Smb })
        EXPECT_TRUE(KeepsWindowsNames(kind));
}

TEST(FileSystemKind, TheMountOfTheFolder_sDevice)
{
    // The third field is the device as major:minor. The type follows the lone dash, since the
    // number of optional fields before it varies, as shared:5 shows.
    const std::string table = "22 1 0:21 / /proc rw,nosuid - proc proc rw\n"
                              "50 32 7:0 / /media/stick rw,nosuid,nodev,relatime - fuseblk /dev/loop0 rw,user_id=0\n"
                              "51 32 7:1 / /media/other rw shared:5 - fuse.exfat /dev/loop1 rw\n"
                              "52 32 7:10 / /media/ten rw - vfat /dev/loop10 rw\n";
    EXPECT_EQ(MountTypeOfDevice(table, makedev(7, 0)), "fuseblk");
    EXPECT_EQ(MountTypeOfDevice(table, makedev(7, 1)), "fuse.exfat") << "after an optional field";
    // Device 7:10 begins with the text of 7:1, so the whole number has to be compared. A device
    // that is not in the table gives an empty type.
    EXPECT_EQ(MountTypeOfDevice(table, makedev(7, 10)), "vfat");
    EXPECT_EQ(MountTypeOfDevice(table, makedev(7, 2)), "");
    EXPECT_EQ(MountTypeOfDevice("", makedev(7, 0)), "");

    // A folder here is on a file system of Linux's own.
    test::TempFolder temp;
    const int folder = open(temp.Path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    EXPECT_EQ(FileSystemKindOf(folder), FileSystemKind::Posix);
    const FreeRoom room = FreeRoomOf(folder);
    EXPECT_GT(room.bytes, 0u);
    EXPECT_GE(room.block, 512u);
    close(folder);
}

} // namespace
} // namespace tavo
