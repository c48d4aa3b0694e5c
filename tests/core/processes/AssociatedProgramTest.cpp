/*
 * Opens files with the desktop's default program and checks the ShellResult that comes back, with
 * a recorder standing in as the program for JPEG files. The recorder is one shared instance, so
 * each test that uses it clears it first; otherwise an argument from an earlier test could be
 * taken for its own. The failure tests also check that the recorder received nothing. The
 * permission test lowers the thread's capabilities for the length of a block, and the last test
 * compares the message of each code with a table.
 */
#include "core/processes/AssociatedProgram.h"
#include "support/ArgumentRecorder.h"
#include "support/TestFiles.h"
#include "support/TestJpeg.h"

#include <functional>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <ostream>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace tavo {

// A failing check names the shell's number.
void PrintTo(ShellResult result, std::ostream* out)
{
    *out << "ShellResult " << int(result);
}

namespace {

using test::ArgumentRecorder;
using test::TempFolder;

// Root reads everything; this thread gives up that power while it lives, so
// that file permissions apply to it as to any user.
class WithoutPermissionOverride {
public:
    WithoutPermissionOverride()
    {
        // Version 3 of the interface passes the capability sets as two 32-bit halves, hence the
        // arrays of two. The header's pid stays zero, which means the calling thread.
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        syscall(SYS_capget, &header_, saved_);
        __user_cap_data_struct reduced[2] = { saved_[0], saved_[1] };
        // Both capabilities have numbers below 32, so their bits are in the first half. Only the
        // effective set loses them: they stay in the permitted set, without which the destructor
        // could not raise them again.
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        syscall(SYS_capset, &header_, reduced);
    }
    ~WithoutPermissionOverride() { syscall(SYS_capset, &header_, saved_); }

private:
    __user_cap_header_struct header_ {};
    __user_cap_data_struct saved_[2] {};
};

TEST(AssociatedProgramTest, StartsTheTypesProgramWithThePathAsItsArgument)
{
    TempFolder folder;
    const ArgumentRecorder& recorder = ArgumentRecorder::Instance();
    // Spaces, quotes, a dollar and bytes that are not UTF-8 reach the program
    // untouched: no shell stands between.
    for (const std::string name : { "plain.jpg", "it's a \"$HOME\" \xff\xfe photo.jpg" }) {
        // Cleared for each name, so that the argument of the name before cannot answer the wait
        // below.
        recorder.Clear();
        const std::string path = test::WriteJpeg(folder.Path() + "/" + name, 8, 8);
        EXPECT_EQ(OpenWithDefaultProgram(path), ShellResult::Started) << name;
        // Both sides are byte strings, so a path that had its non-UTF-8 bytes replaced on the way
        // would differ here.
        EXPECT_EQ(recorder.WaitForArgument(), path) << name;
    }
}

TEST(AssociatedProgramTest, FailuresGiveTheShellsCodes)
{
    TempFolder folder;
    const struct {
        const char* what;
        // Run only when its case is reached: two of the makers write a file first, and then give
        // its path or a path below it. The long name has 304 bytes, over the 255 that Linux file
        // systems commonly allow for one name.
        std::function<std::string()> make;
        ShellResult result;
    } cases[] = {
        { "missing file", [&] { return folder.Path() + "/gone.jpg"; }, ShellResult::FileNotFound },
        { "missing folder", [&] { return folder.Path() + "/gone/a.jpg"; }, ShellResult::PathNotFound },
        { "a file as the folder", [&] { return folder.WriteFile("file", "x") + "/a.jpg"; }, ShellResult::PathNotFound },
        { "type without a program", [&] { return folder.WriteFile("notes.tavo", "plain words\n"); },
            ShellResult::NoAssociation },
        { "name too long", [&] { return folder.Path() + "/" + std::string(300, 'n') + ".jpg"; },
            ShellResult::OutOfResources },
    };
    const ArgumentRecorder& recorder = ArgumentRecorder::Instance();
    recorder.Clear();
    for (const auto& c : cases)
        EXPECT_EQ(OpenWithDefaultProgram(c.make()), c.result) << c.what;
    EXPECT_FALSE(recorder.Received().has_value());
}

TEST(AssociatedProgramTest, FilesThatMayNotBeReadAreDenied)
{
    TempFolder folder;
    const std::string unreadable = test::WriteJpeg(folder.Path() + "/secret.jpg", 8, 8);
    // Write permission alone: the file is found, but cannot be opened for reading.
    chmod(unreadable.c_str(), 0200);
    const std::string closed = folder.MakeFolder("closed");
    const std::string inside = test::WriteJpeg(closed + "/inside.jpg", 8, 8);
    // Without search permission on the folder, the file inside cannot be reached, whatever its own
    // mode. The mode is changed last because the picture had to be written there first.
    chmod(closed.c_str(), 0);
    const ArgumentRecorder& recorder = ArgumentRecorder::Instance();
    recorder.Clear();
    {
        WithoutPermissionOverride asUser;
        EXPECT_EQ(OpenWithDefaultProgram(unreadable), ShellResult::AccessDenied);
        EXPECT_EQ(OpenWithDefaultProgram(inside), ShellResult::AccessDenied);
    }
    EXPECT_FALSE(recorder.Received().has_value());
}

TEST(AssociatedProgramTest, EachFailureHasItsMessageAndOtherCodesNone)
{
    const std::map<int, QString> messages = {
        { 0, "The operating system is out of memory or resources." },
        { 2, "The specified file was not found." },
        { 3, "The specified path was not found." },
        { 5, "The operating system denied access to the specified file." },
        { 8, "There was not enough memory to complete the operation." },
        { 11, "The .EXE file is invalid (non-Win32 .EXE or error in .EXE image)." },
        { 26, "A sharing violation occurred." },
        { 27, "The filename association is incomplete or invalid." },
        { 28, "The DDE transaction could not be completed because the request timed out." },
        { 29, "The DDE transaction failed." },
        { 30, "The DDE transaction could not be completed because other DDE transactions were being processed." },
        { 31, "There is no application associated with the given filename extension." },
        { 32, "The specified dynamic-link library was not found." },
    };
    // Runs past both ends of the table and through its gaps: 31 must give its text, while -1, 4
    // and 33 must give an empty string.
    for (int result = -1; result <= 40; ++result) {
        const auto found = messages.find(result);
        EXPECT_EQ(ShellResultMessage(ShellResult(result)), found == messages.end() ? QString() : found->second)
            << result;
    }
    EXPECT_TRUE(ShellResultMessage(ShellResult::Started).isEmpty());
}

} // namespace
} // namespace tavo
