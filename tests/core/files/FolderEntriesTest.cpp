/*
 * Tests the helpers that list folders and volumes and put names in order. Most tests are tables of
 * input and expected result for functions that need only their arguments; subfolder listing runs
 * on a temporary folder, and the volume list on the machine's real mounts. NaturalLess is the
 * order the lists are checked against, so its own rules are tested first. File names are treated
 * as bytes throughout, and the last test covers their way into QString and back.
 */
#include "core/files/FolderEntries.h"
#include "core/base/AppError.h"
#include "core/base/FileText.h"
#include "core/base/NaturalOrder.h"
#include "core/files/Volumes.h"
#include "support/TestFiles.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace tavo {
namespace {

using test::TempFolder;

// Letters compare without case and digit runs by value. Only names that are equal in this way are
// told apart by their bytes: "ABC" comes before "abc", and "img02" before "img2" because '0' is
// below '2'.
TEST(NaturalLess, OrdersLikeAFileManager)
{
    struct Case {
        std::string a, b;
        bool less;
    };
    const std::vector<Case> cases = {
        { "img2", "img10", true },
        { "img10", "img2", false },
        { "Img3", "img10", true },
        { "img3", "IMG10", true },
        { "a", "B", true },
        { "B", "a", false },
        { "a", "a1", true },
        { "x9y", "x10a", true },
        { "abc", "abc", false },
        { "ABC", "abc", true },
        { "abc", "ABC", false },
        { "img02", "img2", true },
        { "img2", "img02", false },
        { "", "a", true },
        { "a", "", false },
        { "10", "9", false },
        { "photo 2", "photo 10", true },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.less, NaturalLess(c.a, c.b)) << '"' << c.a << "\" < \"" << c.b << '"';
}

// std::sort needs an order without contradictions, or its behaviour is undefined. The loops check
// that no name precedes itself, that two different names always have exactly one order, and that
// the order is transitive over all 8000 triples of the 20 names.
TEST(NaturalLess, IsAStrictTotalOrder)
{
    const std::vector<std::string> names = { "a", "A", "a1", "a01", "a2", "a10", "A10", "b", "B2", "", "0", "00", "9",
        "10", "x y", "中", "\xff", "img2", "img10", "Img3" };
    for (const std::string& a : names) {
        EXPECT_FALSE(NaturalLess(a, a)) << a;
        for (const std::string& b : names) {
            if (a != b) {
                EXPECT_NE(NaturalLess(a, b), NaturalLess(b, a)) << a << " / " << b;
            }
            for (const std::string& c : names) {
                if (NaturalLess(a, b) && NaturalLess(b, c)) {
                    EXPECT_TRUE(NaturalLess(a, c)) << a << " < " << b << " < " << c;
                }
            }
        }
    }
}

TEST(NaturalKey, SortsAsNaturalLessDoes)
{
    // Digits against letters and punctuation on both sides of '0'..'9', leading
    // zeros, runs longer than 255 digits, bytes above 0x7F and not UTF-8.
    const std::string longRun(300, '7');
    // The long digit runs do not fit 64 bits, so their values cannot be compared as plain
    // integers. "\xff" and "1" are separate literals because a hex escape would otherwise take in
    // the digit after it.
    const std::vector<std::string> names = { "", "a", "A", "a1", "a01", "a001b", "a1b", "a0", "a00", "a000x", "a9",
        "a10", "a9x", "a10x", "a.jpg", "a/1", "a:1", "a 1", "a_1", "a~", "a\x01", "0", "00", "9", "10", "01", "1a",
        "a1a1", "a01a2", "a1a01", "IMG_0001.JPG", "img_1.jpg", "IMG_10.jpg", "img_9.JPG", "中1", "中01", "中10", "\xff",
        "\xff"
        "1",
        "a\xe9", "a\xc3\xa9", "a&b'c\"d<e>.jpg", "a" + longRun, "a" + longRun + "8", "a1" + longRun,
        "a99999999999999999999", "a100000000000000000000" };
    for (const std::string& a : names) {
        for (const std::string& b : names) {
            // The name stands second in the pair to settle equal keys. Whoever sorts by key needs
            // the same tie-break to get the order of NaturalLess.
            const bool byKey = std::make_pair(NaturalKey(a), a) < std::make_pair(NaturalKey(b), b);
            EXPECT_EQ(NaturalLess(a, b), byKey) << '"' << a << "\" < \"" << b << '"';
        }
    }
}

TEST(NormalFolderPath, MakesPathsAbsoluteAndPlain)
{
    // Relative paths are resolved against the working directory, which differs from run to run, so
    // the last two cases are built from this value.
    const std::string here = NormalFolderPath(".");
    ASSERT_EQ('/', here.front());
    struct Case {
        std::string path, normal;
    };
    // Paths like /a/b need not exist, and ".." is resolved in the text, stopping at the root. Of
    // the working directory, "/" must not give "//x/y", and its parent is cut at the last slash
    // but keeps at least one character: "/a/b" gives "/a", and "/a" gives "/".
    const std::vector<Case> cases = {
        { "/", "/" },
        { "//", "/" },
        { "/a/b/", "/a/b" },
        { "/a//b", "/a/b" },
        { "/a/./b/..", "/a" },
        { "/..", "/" },
        { "/a/../../b", "/b" },
        { "/a b/\xff/100%", "/a b/\xff/100%" },
        { "x/y", (here == "/" ? "" : here) + "/x/y" },
        { "..", here.substr(0, std::max<std::size_t>(1, here.rfind('/'))) },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.normal, NormalFolderPath(c.path)) << c.path;
}

TEST(FolderChain, GivesEveryLevelFromTheRootDown)
{
    struct Case {
        std::string path;
        std::vector<std::string> chain;
        std::string name;
    };
    // The root has no last part to be named after, so its name is the path itself.
    const std::vector<Case> cases = {
        { "/", { "/" }, "/" },
        { "/a", { "/", "/a" }, "a" },
        { "/a/b c/\xff", { "/", "/a", "/a/b c", "/a/b c/\xff" }, "\xff" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.chain, FolderChain(c.path)) << c.path;
        EXPECT_EQ(c.name, FolderName(c.path)) << c.path;
    }
}

TEST(ListSubfolders, ListsFoldersAndLinksToFoldersInNaturalOrder)
{
    TempFolder temp;
    for (const char* name : { "img10", "img2", "Img3", ".hidden", "\xff odd", "中文" })
        temp.MakeFolder(name);
    temp.WriteFile("file.jpg", "x");
    temp.WriteFile(".dotfile", "x");
    // One link leads to a folder, one to a file and one nowhere. Only the first counts as a
    // subfolder, so the type has to be that of the link's target.
    ASSERT_EQ(symlink((temp.Path() + "/img2").c_str(), (temp.Path() + "/link").c_str()), 0);
    ASSERT_EQ(symlink((temp.Path() + "/file.jpg").c_str(), (temp.Path() + "/filelink").c_str()), 0);
    ASSERT_EQ(symlink((temp.Path() + "/none").c_str(), (temp.Path() + "/deadlink").c_str()), 0);

    // Neither the hidden folder nor the files appear. The names beyond ASCII follow by their
    // bytes, 0xE4 before 0xFF.
    const std::vector<std::string> expected = { "img2", "Img3", "img10", "link", "中文", "\xff odd" };
    EXPECT_EQ(expected, ListSubfolders(temp.Path()));
    // An empty folder gives an empty list, while a path that cannot be listed throws, so callers
    // can tell the two apart.
    EXPECT_EQ(std::vector<std::string> {}, ListSubfolders(temp.Path() + "/img2"));
    EXPECT_NO_THROW(ListSubfolders(temp.Path() + "/link"));

    for (const std::string& bad : { temp.Path() + "/none", temp.Path() + "/file.jpg", temp.Path() + "/deadlink" }) {
        EXPECT_THROW(ListSubfolders(bad), AppError) << bad;
    }
}

TEST(HoldsUserFiles, KeepsDisksAndLeavesOutSystemMounts)
{
    struct Case {
        std::string mountPoint, fsType;
        bool holds;
    };
    // Either the place or the file system type can rule a mount out. /run/lock fails although ext4
    // is accepted elsewhere, and /mnt/iso fails although /mnt/data is accepted. /run/media is an
    // exception within /run, and /runner merely begins with the same letters.
    const std::vector<Case> cases = {
        { "/", "ext4", true },
        { "/", "overlay", true },
        { "/home", "ext4", true },
        { "/mnt/data", "xfs", true },
        { "/media/usb", "vfat", true },
        { "/run/media/u/USB", "exfat", true },
        { "/runner", "ext4", true },
        { "/proc", "proc", false },
        { "/sys/fs/cgroup", "cgroup2", false },
        { "/dev/shm", "tmpfs", false },
        { "/tmp", "tmpfs", false },
        { "/run/lock", "ext4", false },
        { "/boot/efi", "vfat", false },
        { "/snap/core/1", "squashfs", false },
        { "/mnt/iso", "squashfs", false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.holds, HoldsUserFiles(c.mountPoint, c.fsType)) << c.mountPoint << ' ' << c.fsType;
}

TEST(ListUserVolumes, PutsTheRootFirstThenTheOthersByName)
{
    const std::vector<std::string> volumes = ListUserVolumes();
    // An assertion that ends the test, because front() and begin() + 1 below need at least one
    // element.
    ASSERT_FALSE(volumes.empty());
    EXPECT_EQ("/", volumes.front());
    EXPECT_TRUE(std::is_sorted(volumes.begin() + 1, volumes.end(), NaturalLess));
    // Equal names are neighbours once sorted, and a second "/" would sort directly behind the
    // first, so looking at neighbours finds any duplicate.
    EXPECT_EQ(volumes.end(), std::adjacent_find(volumes.begin(), volumes.end()));
}

TEST(VolumeOf, PicksTheLongestMountPointHoldingThePath)
{
    const std::vector<std::string> volumes = { "/", "/home", "/home/u/usb", "/mnt" };
    struct Case {
        std::string path, volume;
    };
    // A mount point holds a path only at a whole path component. "/home/u/usb2" starts with the
    // letters of "/home/u/usb" but belongs to "/home", just as "/homework" belongs to "/".
    const std::vector<Case> cases = {
        { "/", "/" },
        { "/etc", "/" },
        { "/home", "/home" },
        { "/home/u/x", "/home" },
        { "/home/u/usb", "/home/u/usb" },
        { "/home/u/usb/a", "/home/u/usb" },
        { "/home/u/usb2", "/home" },
        { "/mnt", "/mnt" },
        { "/mntx", "/" },
        { "/homework", "/" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.volume, VolumeOf(c.path, volumes)) << c.path;
    EXPECT_EQ("/", VolumeOf("/home/u", {})) << "with no volumes, the root";
}

TEST(FileBytes, RoundTripKeepsEveryByteAndDisplayShowsReplacements)
{
    struct Case {
        std::string bytes;
        bool valid;
    };
    // The encoded surrogate has to count as invalid bytes. Decoded to U+D800 it would come back as
    // a replacement character, as the end of this test shows, and the name would no longer match
    // its file.
    const std::vector<Case> cases = {
        { "", true }, { "plain name.jpg", true }, { "中文相片", true }, { "\xf0\x9f\x98\x80 smile", true },
        { "bad\xff", false }, { "\xc3", false }, // cut short
        { "\xc3(", false }, // lead byte without its continuation
        { "\xc0\xaf", false }, // overlong '/'
        { "\xed\xa0\x80", false }, // an encoded surrogate
        { "\xf4\x90\x80\x80", false }, // past U+10FFFF
        { "\x80\xbf", false }, // lone continuations
        { "a\xff\xf0\x9f\x98\x80\xfe", false }, { "\xe4\xb8", false }, // Chinese character cut short
    };
    for (const Case& c : cases) {
        const QString text = DecodeFileBytes(c.bytes);
        EXPECT_EQ(c.bytes, EncodeFileBytes(text)) << c.bytes;
        // U+FFFD in the display text is the sign of an invalid byte; none of the valid names
        // contains that character itself.
        EXPECT_EQ(c.valid, !DisplayText(c.bytes).contains(QChar(0xFFFD))) << c.bytes;
        if (c.valid) {
            EXPECT_EQ(QString::fromUtf8(c.bytes.data(), static_cast<qsizetype>(c.bytes.size())), text) << c.bytes;
        }
    }
    // An invalid byte is kept as the lone surrogate U+DC00 plus its value, so 0xFF becomes U+DCFF.
    // Other lone surrogates, such as U+D800, stand for no byte and are encoded as U+FFFD.
    EXPECT_EQ(QString(QChar(char16_t(0xDCFF))), DecodeFileBytes("\xff"));
    // Text typed by the user that holds a lone surrogate still encodes as UTF-8.
    EXPECT_EQ("\xef\xbf\xbd", EncodeFileBytes(QString(QChar(char16_t(0xD800)))));
}

} // namespace
} // namespace tavo
