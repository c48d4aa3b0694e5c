/*
 * Checks, on real files, how a photo gets its numbered target name, how one file is copied, and
 * how leftovers of ended processes are cleared. The fixture gives each copy test fresh from and to
 * folders. Many checks compare the whole listing of the target folder with the expected names, so
 * a stray temporary file fails them as surely as a wrong result. Failures come back as
 * std::error_code, which is false when the copy worked; that is why success is written
 * EXPECT_FALSE.
 */
#include "core/selection/CopyToFolder.h"
#include "support/FileSizeLimit.h"
#include "support/FullFileSystem.h"
#include "support/TestFiles.h"

#include <atomic>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tavo {
namespace {

using test::FolderNames;
using test::ReadFile;

// The file's bytes, or a short description when they are many.
std::string Brief(const std::string& path)
{
    const std::string bytes = ReadFile(path);
    // The 200000-byte source would print as "200000 bytes", which keeps a failed comparison
    // readable.
    return bytes.size() <= 64 ? bytes : std::to_string(bytes.size()) + " bytes";
}

TEST(CopyTargetName, FolderTextRowNumberAndName)
{
    struct Case {
        const char* folder;
        int row;
        const char* name;
        const char* target;
    };
    // The row is padded to at least four digits and never cut: 2 gives 0002, 123456 stays whole. A
    // slash is added even when the folder ends in one, so /out/ gives /out//0001_a.jpg, which
    // names the same file. The bytes B0 AA are not valid UTF-8 and must pass through unchanged.
    const Case cases[] = {
        { "/out", 2, "a.jpg", "/out/0002_a.jpg" },
        { "/out/", 1, "a.jpg", "/out//0001_a.jpg" },
        { "/", 3, "b.JPG", "//0003_b.JPG" },
        { "out", 12, "c d.jpg", "out/0012_c d.jpg" },
        { "/out", 9999, "a.jpg", "/out/9999_a.jpg" },
        { "/out", 10000, "a.jpg", "/out/10000_a.jpg" },
        { "/out", 123456, "a.jpg", "/out/123456_a.jpg" },
        { "/相片", 7, "\xB0\xAA.jpg", "/相片/0007_\xB0\xAA.jpg" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CopyTargetName(c.folder, c.row, c.name), c.target) << c.folder << " " << c.row;
}

TEST(FolderExists, OnlyForAFolder)
{
    test::TempFolder temp;
    const std::string folder = temp.MakeFolder("folder");
    const std::string file = temp.WriteFile("file.jpg", "x");
    // Both links are there to show that the answer is about what a link points to, not the link.
    ASSERT_EQ(symlink(folder.c_str(), (temp.Path() + "/link").c_str()), 0);
    ASSERT_EQ(symlink(file.c_str(), (temp.Path() + "/filelink").c_str()), 0);
    const std::pair<std::string, bool> cases[] = {
        { folder, true },
        { folder + "/", true },
        { temp.Path() + "/link", true },
        { file, false },
        { temp.Path() + "/filelink", false },
        { temp.Path() + "/missing", false },
        { file + "/below", false },
        { "", false },
    };
    for (const auto& [path, exists] : cases)
        EXPECT_EQ(FolderExists(path), exists) << path;
}

TEST(CopyFailureEntry, KeepsItsFormat)
{
    EXPECT_EQ(CopyFailureEntry("No such file or directory", "/x/a.jpg"),
        "Error Message:\n\tNo such file or directory\n\t\t/x/a.jpg fails to copy to destination.\n\n");
}

class CopyFileToTest : public ::testing::Test {
protected:
    test::TempFolder temp;
    std::string from = temp.MakeFolder("from");
    std::string to = temp.MakeFolder("to");
};

TEST_F(CopyFileToTest, CopiesAndReplacesLeavingNothingElse)
{
    std::string bytes(300000, '\0');
    // The i / 251 part breaks the 256-byte period of i * 7. A block taken from an offset 256 bytes
    // away would otherwise look right; here each byte differs by 1 or 2.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 + i / 251);
    const std::string source = temp.WriteFile("from/a.jpg", bytes);
    chmod(source.c_str(), 0640);
    const std::string target = to + "/0001_a.jpg";
    EXPECT_FALSE(CopyFileTo(source, target, ExistingTarget::Keep));
    EXPECT_EQ(ReadFile(target), bytes);
    struct stat info { };
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);

    // An existing copy is replaced whole, also by a shorter file.
    const std::string shorter = temp.WriteFile("from/b.jpg", "short");
    EXPECT_FALSE(CopyFileTo(shorter, target, ExistingTarget::Replace));
    EXPECT_EQ(ReadFile(target), "short");
    EXPECT_EQ(FolderNames(to), (std::set<std::string> { "0001_a.jpg" }));
    EXPECT_EQ(ReadFile(source), bytes) << "the source is only read";

    // A name as long as the file system allows still has room for the
    // temporary file.
    const std::string longName(255, 'n');
    EXPECT_FALSE(CopyFileTo(shorter, to + "/" + longName, ExistingTarget::Keep));
    EXPECT_EQ(ReadFile(to + "/" + longName), "short");
}

TEST_F(CopyFileToTest, AFailureKeepsTheOldTargetAndLeavesNoPartialFile)
{
    const std::string target = temp.WriteFile("to/0001_a.jpg", "the earlier copy");
    const std::string big = temp.WriteFile("from/big.jpg", std::string(200000, 'b'));

    struct Case {
        const char* what;
        std::string source;
        std::string target;
        std::errc reason; // std::errc() when any reason will do
    };
    // The folder in the last row is made while the table is built, so 0003_big.jpg stands in to
    // during each case and belongs to each expected listing.
    const Case cases[] = {
        { "source gone", from + "/gone.jpg", target, std::errc::no_such_file_or_directory },
        { "target folder is a file", big, target + "/0002_big.jpg", std::errc::not_a_directory },
        { "target folder missing", big, temp.Path() + "/none/0001_a.jpg", std::errc::no_such_file_or_directory },
        { "target is a folder", big, temp.MakeFolder("to/0003_big.jpg"), std::errc() },
    };
    for (const Case& c : cases) {
        const std::error_code error = CopyFileTo(c.source, c.target, ExistingTarget::Replace);
        EXPECT_TRUE(error) << c.what;
        // A default std::errc is zero, which stands for success in an error_code, so it can serve
        // as the mark for rows whose reason is left open.
        if (c.reason != std::errc()) {
            EXPECT_EQ(error, std::make_error_code(c.reason)) << c.what << ": " << error.message();
        }
        EXPECT_EQ(Brief(target), "the earlier copy") << c.what;
        EXPECT_EQ(FolderNames(to), (std::set<std::string> { "0001_a.jpg", "0003_big.jpg" })) << c.what;
    }

    // The disk fills up half-way through the copy.
    {
        // Only 50000 of the 200000 bytes fit, so the copy fails after it has begun. The limit sits
        // in its own block so that the checks after it run without it.
        test::FileSizeLimit limit(50000);
        EXPECT_TRUE(CopyFileTo(big, target, ExistingTarget::Replace));
    }
    EXPECT_EQ(Brief(target), "the earlier copy");
    EXPECT_EQ(FolderNames(to), (std::set<std::string> { "0001_a.jpg", "0003_big.jpg" }));
}

TEST_F(CopyFileToTest, ReplacesOnlyWhatItMayAndLeavesTheRestAsItWas)
{
    const std::string source = temp.WriteFile("from/a.jpg", "new picture");
    const std::string earlier = temp.WriteFile("to/0001_a.jpg", "earlier copy");
    const std::string locked = temp.WriteFile("to/0002_a.jpg", "read-only copy");
    ASSERT_EQ(chmod(locked.c_str(), 0444), 0);
    // Root may write anything; the mode bits still say the file is not to be
    // written, as the read-only attribute did.
    const std::string ownerReads = temp.WriteFile("to/0003_a.jpg", "owner may only read");
    ASSERT_EQ(chmod(ownerReads.c_str(), 0400), 0);
    const std::string othersFile = temp.WriteFile("to/0004_a.jpg", "someone else's");
    // Giving a file to another user needs root, so without it the test stops here.
    ASSERT_EQ(chown(othersFile.c_str(), 65534, 65534), 0);
    ASSERT_EQ(chmod(othersFile.c_str(), 0644), 0);
    const std::string sharedFile = temp.WriteFile("to/0005_a.jpg", "shared");
    ASSERT_EQ(chown(sharedFile.c_str(), 65534, 65534), 0);
    // Mode 0666 gives everyone write permission, so this one may be replaced below although
    // another user owns it.
    ASSERT_EQ(chmod(sharedFile.c_str(), 0666), 0);

    struct Case {
        const char* what;
        std::string target;
        ExistingTarget existing;
        std::errc reason;
        const char* left;
    };
    const Case cases[] = {
        { "an existing file is kept unless replacing was agreed", earlier, ExistingTarget::Keep, std::errc::file_exists,
            "earlier copy" },
        { "a read-only file is never replaced", locked, ExistingTarget::Replace, std::errc::permission_denied,
            "read-only copy" },
        { "nor kept by a copy of its name", locked, ExistingTarget::Keep, std::errc::file_exists, "read-only copy" },
        { "owner may only read", ownerReads, ExistingTarget::Replace, std::errc::permission_denied,
            "owner may only read" },
        { "only its owner may write", othersFile, ExistingTarget::Replace, std::errc::permission_denied,
            "someone else's" },
    };
    // For the read-only file Keep must answer file_exists and Replace permission_denied: with Keep
    // the taken name is reason enough, whatever its mode.
    for (const Case& c : cases) {
        EXPECT_EQ(CopyFileTo(source, c.target, c.existing), std::make_error_code(c.reason)) << c.what;
        EXPECT_EQ(ReadFile(c.target), c.left) << c.what;
    }
    struct stat info { };
    // The refused file must also keep its mode: making it writable for the attempt would show
    // here.
    ASSERT_EQ(stat(locked.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0444u);
    const std::set<std::string> names { "0001_a.jpg", "0002_a.jpg", "0003_a.jpg", "0004_a.jpg", "0005_a.jpg" };
    EXPECT_EQ(FolderNames(to), names) << "no temporary file is left";

    // Agreed, a writable file is replaced, and a free name is taken either way.
    EXPECT_FALSE(CopyFileTo(source, earlier, ExistingTarget::Replace));
    EXPECT_EQ(ReadFile(earlier), "new picture");
    EXPECT_FALSE(CopyFileTo(source, sharedFile, ExistingTarget::Replace));
    EXPECT_EQ(ReadFile(sharedFile), "new picture");
    EXPECT_FALSE(CopyFileTo(source, to + "/0006_a.jpg", ExistingTarget::Replace));
    EXPECT_EQ(ReadFile(to + "/0006_a.jpg"), "new picture");
}

TEST_F(CopyFileToTest, AFullFileSystemLeavesNothingHalfWritten)
{
    const std::string small = temp.MakeFolder("small");
    const std::string big = temp.WriteFile("from/big.jpg", std::string(300000, 'b'));
    const std::string little = temp.WriteFile("from/little.jpg", "little");
    // The big file's 300000 bytes exceed the 65536 given here, so neither way of copying it can
    // succeed.
    test::FullFileSystem full(small, 64 * 1024);
    SCOPED_TRACE(full.Kind());
    const std::string earlier = test::WriteWholeFile(small + "/0001_big.jpg", "earlier copy");

    for (ExistingTarget existing : { ExistingTarget::Replace, ExistingTarget::Keep }) {
        // Replace aims at a name that is taken and Keep at one that is free, so the failure is
        // tried over an old copy and on a new name.
        const std::string target = small + (existing == ExistingTarget::Replace ? "/0001_big.jpg" : "/0002_big.jpg");
        const std::error_code error = CopyFileTo(big, target, existing);
        EXPECT_EQ(error, full.Failure()) << error.message();
    }
    EXPECT_EQ(ReadFile(earlier), "earlier copy");
    EXPECT_EQ(FolderNames(small), (std::set<std::string> { "0001_big.jpg" }))
        << "neither a partial target nor a temporary file";

    // The room the failed copies took is free again.
    EXPECT_FALSE(CopyFileTo(little, small + "/0003_little.jpg", ExistingTarget::Keep));
    EXPECT_EQ(ReadFile(small + "/0003_little.jpg"), "little");
}

TEST_F(CopyFileToTest, ACopyKeepsThePhoto_sDates)
{
    const std::string source = temp.WriteFile("from/a.jpg", std::string(100000, 'a'));
    // A photo of 2026-02-17 last read a day later, to the nanosecond.
    const struct timespec times[2] = { { 1771459200, 123456789 }, { 1771372800, 987654321 } };
    ASSERT_EQ(utimensat(AT_FDCWD, source.c_str(), times, 0), 0);
    const std::string target = to + "/0001_a.jpg";
    ASSERT_FALSE(CopyFileTo(source, target, ExistingTarget::Keep));
    struct stat info { };
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    // The copy is compared with times and not with a second stat of the source, because reading
    // the source may itself move its access time.
    EXPECT_EQ(info.st_mtim.tv_sec, times[1].tv_sec);
    EXPECT_EQ(info.st_mtim.tv_nsec, times[1].tv_nsec);
    EXPECT_EQ(info.st_atim.tv_sec, times[0].tv_sec);
    EXPECT_EQ(info.st_atim.tv_nsec, times[0].tv_nsec);
}

TEST_F(CopyFileToTest, ACancelDuringTheCopyRemovesItsPartialFile)
{
    // Three chunks, so the copy is stopped with its first one written.
    const std::string bytes(20 << 20, 'p');
    const std::string source = temp.WriteFile("from/big.jpg", bytes);
    const std::string earlier = temp.WriteFile("to/0002_big.jpg", "earlier copy");
    for (ExistingTarget existing : { ExistingTarget::Keep, ExistingTarget::Replace }) {
        const std::string target = existing == ExistingTarget::Keep ? to + "/0001_big.jpg" : earlier;
        // Made anew for each pass, as the callback leaves it true; control keeps only its address,
        // so it must outlive the call.
        std::atomic<bool> cancel { false };
        std::vector<std::uint64_t> seen;
        std::set<std::string> during;
        CopyControl control;
        control.cancel = &cancel;
        // Runs inside CopyFileTo after a chunk. It lists the folder while the partial copy is
        // still there, then asks for the stop, which must take effect before another chunk is
        // reported.
        control.progress = [&](std::uint64_t copied) {
            seen.push_back(copied);
            during = FolderNames(to);
            cancel = true;
        };
        EXPECT_EQ(CopyFileTo(source, target, existing, control), std::make_error_code(std::errc::operation_canceled));
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_GT(seen[0], 0u);
        EXPECT_LT(seen[0], bytes.size());
        // One is the earlier copy, the other the temporary file; with Replace the old target is
        // still in place at this point.
        EXPECT_EQ(during.size(), 2u) << "the partial copy was there";
        EXPECT_EQ(FolderNames(to), (std::set<std::string> { "0002_big.jpg" })) << "and is gone";
        EXPECT_EQ(ReadFile(earlier), "earlier copy");
    }

    // Not stopped, it tells every chunk up to the whole.
    std::vector<std::uint64_t> seen;
    CopyControl control;
    control.progress = [&](std::uint64_t copied) { seen.push_back(copied); };
    EXPECT_FALSE(CopyFileTo(source, to + "/0003_big.jpg", ExistingTarget::Keep, control));
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), bytes.size());
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(ReadFile(to + "/0003_big.jpg"), bytes);
}

TEST_F(CopyFileToTest, FlushFolderConfirmsAFolderAndFailsOnNone)
{
    const int folder = open(to.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    EXPECT_FALSE(FlushFolder(folder));
    close(folder);
    // -1 is never an open descriptor, so the call must fail with EBADF.
    EXPECT_EQ(FlushFolder(-1), std::make_error_code(std::errc::bad_file_descriptor));
}

// The process id of a process that has ended.
pid_t EndedProcess()
{
    // The child leaves through _exit so that it does not run the exit handlers or flush the
    // buffers it copied from the test. Waiting for it matters: until it is reaped it stays a
    // zombie, and its process id still counts as taken.
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return child;
}

TEST_F(CopyFileToTest, OnlyTheLeftoversOfEndedRunsOfOursAreRemoved)
{
    const std::string ended = std::to_string(EndedProcess());
    const std::string living = std::to_string(getppid());
    const std::string own = std::to_string(getpid());
    const std::set<std::string> removed = { ".TAVOPhoto-copy-" + ended + "-0", ".TAVOPhoto-copy-" + ended + "-17" };
    // Apart from the two living processes and the plain photo, each name misses the pattern
    // somewhere: no serial, a letter after it, no process id, no second dash, no leading dot, or
    // other letter case.
    const std::set<std::string> kept = {
        ".TAVOPhoto-copy-" + living + "-0", // another copy going on now
        ".TAVOPhoto-copy-" + own + "-3", // this process's own
        ".TAVOPhoto-copy-" + ended + "-", // no serial: not our name
        ".TAVOPhoto-copy-" + ended + "-1x",
        ".TAVOPhoto-copy--1",
        ".TAVOPhoto-copy-" + ended,
        "TAVOPhoto-copy-" + ended + "-0",
        ".tavophoto-copy-" + ended + "-0",
        "0001_a.jpg",
    };
    for (const std::string& name : removed)
        temp.WriteFile("to/" + name, "partial");
    for (const std::string& name : kept)
        temp.WriteFile("to/" + name, "keep");
    // A folder and a link of our names are no copies of ours.
    temp.MakeFolder("to/.TAVOPhoto-copy-" + ended + "-5");
    // The link points to the regular file 0001_a.jpg written above, so a check that follows links
    // would take it for a leftover copy.
    ASSERT_EQ(symlink("0001_a.jpg", (to + "/.TAVOPhoto-copy-" + ended + "-6").c_str()), 0);

    EXPECT_EQ(RemoveLeftoverCopies(to), 2);
    std::set<std::string> left = kept;
    left.insert({ ".TAVOPhoto-copy-" + ended + "-5", ".TAVOPhoto-copy-" + ended + "-6" });
    EXPECT_EQ(FolderNames(to), left);
    EXPECT_EQ(RemoveLeftoverCopies(temp.Path() + "/missing"), 0);
}

} // namespace
} // namespace tavo
