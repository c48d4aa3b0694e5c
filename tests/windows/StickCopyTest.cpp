// Copies onto real USB-stick file systems: exFAT (most sticks and camera
// cards) and FAT32, made in image files and mounted through FUSE. They need
// root; CI runs as root and sets TAVO_REQUIRE_ROOT_TESTS=1, so there a skip
// is a failure.
#include "StickImage.h"
#include "core/base/FileText.h"
#include "core/files/FileSystemKind.h"
#include "core/selection/CopyToFolder.h"
#include "core/selection/SelectionList.h"
#include "support/MessageRecorder.h"
#include "support/ModalRun.h"
#include "support/TestFiles.h"
#include "windows/CopyFormUnit.h"

#include <QTimer>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tavo {
namespace {

using test::FolderNames;
using test::ReadFile;
using test::StickImage;

bool RootTestsRequired()
{
    // Only the exact value "1" makes the tests compulsory: an unset variable reads as an empty
    // string, and "0" or "true" also compare unequal, so in those cases a test that cannot mount
    // is merely skipped.
    return qEnvironmentVariable("TAVO_REQUIRE_ROOT_TESTS") == QLatin1String("1");
}

// This has to be a macro because FAIL() and GTEST_SKIP() work by returning from the function they
// are written in, which must return void. The do/while makes it a single statement, so it can
// follow an if without braces.
#define SKIP_OR_FAIL(why)                                                                                              \
    do {                                                                                                               \
        if (RootTestsRequired())                                                                                       \
            FAIL() << (why);                                                                                           \
        GTEST_SKIP() << (why);                                                                                         \
    } while (false)

// Each test runs Mount(), then fills the source folder, calls Select() and ends with RunDialog().
// Mount() sets the target that RunDialog() types into the dialog, and Select() sets the rows the
// dialog is built from, so both must come before it.
class StickCopyTest : public ::testing::Test {
protected:
    // Mounts a stick of the format; false (with the test skipped or failed)
    // where that cannot be done.
    void Mount(StickImage::Format format, int megabytes = 64)
    {
        if (geteuid() != 0)
            SKIP_OR_FAIL("mounting a stick's image needs root");
        stick = std::make_unique<StickImage>(temp.Path(), megabytes, format);
        if (!stick->Problem().empty())
            SKIP_OR_FAIL(stick->Problem());
        // Reached only when the stick is mounted; after a skip or a failure target stays empty.
        target = stick->MountPoint();
    }

    void Select(const std::vector<std::string>& names)
    {
        // The count is one more than the names, as in a grid whose row 0 is the header. Pictures
        // are numbered from 1, and that number begins the copy's name: for { "huge.jpg",
        // "small.jpg" } the second row is 2 and gives 0002_small.jpg.
        selection.rowCount = static_cast<int>(names.size()) + 1;
        selection.rows.clear();
        for (std::size_t i = 0; i < names.size(); ++i)
            selection.rows.push_back({ static_cast<int>(i) + 1, names[i], from });
    }

    // The dialog's copy into the stick, with during() in its modal run
    // before the click and after() once the run is over.
    void RunDialog(const std::function<void(TCopyForm&)>& during, const std::function<void(TCopyForm&)>& after = {})
    {
        TCopyForm dialog(selection);
        test::RunModally<TCopyForm>(dialog, [&](TCopyForm& run) {
            run.DirTXT->setText(QString::fromStdString(target));
            // Both callbacks may be empty, as in RunDialog({}), and calling an empty std::function
            // would throw.
            if (during)
                during(run);
            run.CopyBtn->click();
            // after() reads the results directly after click(), so it relies on the button's
            // handler returning only when the copy has ended.
            if (after)
                after(run);
        });
    }

    std::vector<QString> Messages() const { return messages.Texts(); }

    // The order of these members matters. The initializer of from uses temp, so temp must be
    // declared first, and members are destroyed in reverse, so the stick goes before the folder
    // its image was made in.
    test::TempFolder temp;
    std::string from = temp.MakeFolder("from");
    std::unique_ptr<StickImage> stick;
    std::string target;
    SelectionRows selection;
    test::MessageRecorder messages;
};

TEST_F(StickCopyTest, ExFatTakesEveryPictureUnderANameItAccepts)
{
    Mount(StickImage::Format::ExFat);
    // The macro's return leaves Mount() alone, so each test has to check for itself and stop;
    // otherwise it would go on with an empty target.
    if (IsSkipped() || HasFatalFailure())
        return;
    const int folder = open(target.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    EXPECT_EQ(FileSystemKindOf(folder), FileSystemKind::ExFat);
    // Closed at once, because a descriptor open on the mount would keep the file system busy when
    // the test unmounts it.
    close(folder);

    // Each name and what the stick gets.
    const std::pair<std::string, std::string> names[] = {
        { "a:b.jpg", "0001_a_b (2).jpg" }, // "0001_a_b.jpg" is another picture's
        { "q?.jpg", "0002_q_.jpg" },
        { "say \"hi\".jpg", "0003_say _hi_.jpg" },
        { "<x>.jpg", "0004__x_.jpg" },
        { "p|q.jpg", "0005_p_q.jpg" },
        { "st*r.jpg", "0006_st_r.jpg" },
        { "back\\slash.jpg", "0007_back_slash.jpg" },
        { "dot.", "0008_dot_" },
        { "space.jpg ", "0009_space.jpg_" },
        { "ctl\x01.jpg", "0010_ctl_.jpg" },
        { "\xB0\xAA\xA4\xA4.jpg", "0011_高中.jpg" },
        { "\xFF\xFE.jpg", "0012___.jpg" },
        { "plain.jpg", "0013_plain.jpg" },
    };
    std::vector<std::string> listed;
    int n = 0;
    for (const auto& [name, copy] : names) {
        // The number and the name go into the content, so no two pictures are alike and a copy
        // stored under the wrong name shows up in the comparison below.
        const std::string path = temp.WriteFile("from/" + name, "picture " + std::to_string(++n) + " " + name);
        // Photos of 2026-02-17, a minute apart.
        const struct timespec times[2] = { { 1771300000 + n * 60, 0 }, { 1771286400 + n * 60, 0 } };
        // The first time is the access time, the second the modification time. They lie 13600
        // seconds apart, so a copy given the wrong one of the two fails the check; the first
        // picture's modification time is 1771286460.
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        listed.push_back(name);
    }
    Select(listed);
    // Put there before the run, so the first picture finds its cleaned-up name taken and has to
    // become "0001_a_b (2).jpg".
    test::WriteWholeFile(target + "/0001_a_b.jpg", "another picture");

    QString memo;
    // The dialog is a local of RunDialog(), so its text is copied out while it still exists.
    RunDialog({}, [&](TCopyForm& dialog) { memo = dialog.MsgBox->toPlainText(); });
    EXPECT_EQ(Messages(), (std::vector<QString> { "複製完成！" })) << memo.toStdString();
    EXPECT_TRUE(messages.questions.empty());

    std::set<std::string> expected = { "0001_a_b.jpg" };
    // Counting restarts so that each picture gets the same number, and thus the same expected
    // time, as when it was written.
    n = 0;
    for (const auto& [name, copy] : names) {
        ++n;
        expected.insert(copy);
        EXPECT_EQ(ReadFile(target + "/" + copy), ReadFile(from + "/" + name)) << copy;
        struct stat info { };
        ASSERT_EQ(stat((target + "/" + copy).c_str(), &info), 0) << copy;
        // exFAT keeps times to 10 ms, some drivers to 2 s.
        EXPECT_NEAR(double(info.st_mtim.tv_sec), double(1771286400 + n * 60), 2.0) << copy;
        // The memo names only the pictures whose own name had to change; the number put in front
        // does not count as a change.
        if (copy != "0013_plain.jpg") {
            EXPECT_TRUE(memo.contains(DisplayText(from + "/" + name + " copied as " + copy))) << memo.toStdString();
        }
    }
    EXPECT_FALSE(memo.contains("plain.jpg copied as"));
    // Comparing the whole folder also shows that no temporary file stayed behind.
    EXPECT_EQ(FolderNames(target), expected);
    EXPECT_EQ(ReadFile(target + "/0001_a_b.jpg"), "another picture");

    // The stick's file system is sound once it is out.
    ASSERT_TRUE(stick->Unmount());
    QString output;
    // With -n the tool only checks and repairs nothing, so damage gives a non-zero exit code
    // instead of being mended.
    EXPECT_EQ(test::RunTool("fsck.exfat", { "-n", QString::fromStdString(stick->Device()) }, &output), 0)
        << output.toStdString();
}

TEST_F(StickCopyTest, ExFatTooSmallForTheSelectionGetsNothing)
{
    Mount(StickImage::Format::ExFat);
    if (IsSkipped() || HasFatalFailure())
        return;
    // Two of 40 MB (sparse here) onto 64 MB.
    for (const char* name : { "a.jpg", "b.jpg" })
        ASSERT_EQ(truncate(temp.WriteFile(std::string("from/") + name, "").c_str(), 40 << 20), 0);
    // Either picture would fit alone, but together they need 80 MB. An empty stick afterwards
    // therefore shows that the whole selection is measured before the first file is written.
    Select({ "a.jpg", "b.jpg" });
    RunDialog({}, [&](TCopyForm& dialog) {
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.PB->value(), 0);
    });
    ASSERT_EQ(messages.messages.size(), 1u);
    const QString text = messages.messages[0].text;
    EXPECT_TRUE(
        text.startsWith(QString::fromStdString("There is not enough free space in " + target + " for the copies: ")))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith("Mb more is needed.")) << text.toStdString();
    EXPECT_TRUE(FolderNames(target).empty());
}

TEST_F(StickCopyTest, ExFatCancelMidwayKeepsWhatWasCopied)
{
    Mount(StickImage::Format::ExFat);
    if (IsSkipped() || HasFatalFailure())
        return;
    // Each file is 4 MB of its own first letter. All three fit on the stick, so only the cancel
    // can end the run early.
    for (const char* name : { "a.jpg", "b.jpg", "c.jpg" })
        temp.WriteFile(std::string("from/") + name, std::string(4 << 20, name[0]));
    Select({ "a.jpg", "b.jpg", "c.jpg" });
    RunDialog([&](TCopyForm& dialog) {
        // Connected before the click, so the first change is not missed. The bar reaches 1 when
        // one picture is done, and Cancel is then pressed from inside the running copy.
        QObject::connect(dialog.PB, &QProgressBar::valueChanged, [&](int row) {
            if (row == 1)
                dialog.CanceBtn->click();
        });
    });
    EXPECT_EQ(FolderNames(target), (std::set<std::string> { "0001_a.jpg" }));
    EXPECT_EQ(ReadFile(target + "/0001_a.jpg"), ReadFile(from + "/a.jpg"));
    EXPECT_EQ(Messages(), (std::vector<QString> { "複製已取消：已複製 1 張照片，共 3 張。" }));
}

// A copy killed outright (kill -9) leaves no half-written file under a
// picture's name; its temporary file goes with the next copy into the folder.
TEST_F(StickCopyTest, ExFatKillDuringACopyLeavesNoHalfFileAndTheNextCopyClearsIt)
{
    Mount(StickImage::Format::ExFat);
    if (IsSkipped() || HasFatalFailure())
        return;
    const std::string big = temp.WriteFile("from/big.jpg", std::string(32 << 20, 'b'));
    temp.WriteFile("from/small.jpg", "small");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Copies, and stops for good once the first chunk is written.
        CopyControl control;
        // The byte tells the parent that the copy is under way. The callback then never returns,
        // which holds the copy part-way; pause() sits in a loop because it comes back after a
        // handled signal.
        control.progress = [&](std::uint64_t) {
            const char byte = 1;
            [[maybe_unused]] const ssize_t written = write(ready[1], &byte, 1);
            for (;;)
                pause();
        };
        CopyFileTo(big, CopyTargetName(target, 1, "big.jpg"), ExistingTarget::Keep, control);
        // Reached only if the copy ends without reporting progress. _exit() keeps the child from
        // running the rest of the test and the fixture's destructors a second time.
        _exit(0);
    }
    // With the parent's write end closed, a child that exits without writing makes read() return 0
    // and the test fails, instead of waiting forever.
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    // Waiting makes sure the child is gone before the folder is looked at, and the status proves
    // it died by the signal rather than by finishing.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    // Only the child's temporary file, part-written.
    const std::set<std::string> left = FolderNames(target);
    ASSERT_EQ(left.size(), 1u) << "no file under the picture's name";
    const std::string leftover = *left.begin();
    // rfind() with position 0 tests only the start of the name. For a child with process id 1234
    // the file must begin with ".TAVOPhoto-copy-1234-".
    EXPECT_EQ(leftover.rfind(".TAVOPhoto-copy-" + std::to_string(child) + "-", 0), 0u) << leftover;
    struct stat info { };
    ASSERT_EQ(stat((target + "/" + leftover).c_str(), &info), 0);
    EXPECT_LT(info.st_size, 32 << 20);

    // The new selection leaves out the big picture, so the exact folder listing below shows that
    // the leftover was removed, not overwritten or completed.
    Select({ "small.jpg" });
    RunDialog({});
    EXPECT_EQ(FolderNames(target), (std::set<std::string> { "0001_small.jpg" }));
    EXPECT_EQ(Messages(), (std::vector<QString> { "複製完成！" }));
}

TEST_F(StickCopyTest, Fat32NamesItsFilesOf4GiBBeforeTheRun)
{
    Mount(StickImage::Format::Fat32);
    if (IsSkipped() || HasFatalFailure())
        return;
    const int folder = open(target.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    EXPECT_EQ(FileSystemKindOf(folder), FileSystemKind::Fat);
    close(folder);
    // 4 GiB, sparse here.
    const std::string huge = temp.WriteFile("from/huge.jpg", "");
    // The cast comes before the shift because 4 << 30 does not fit a 32-bit int. FAT32 files end
    // at 4 GiB less one byte, so this is the smallest size that is refused.
    ASSERT_EQ(truncate(huge.c_str(), off_t(4) << 30), 0);
    temp.WriteFile("from/small.jpg", "small picture");
    Select({ "huge.jpg", "small.jpg" });
    QString memo;
    RunDialog({}, [&](TCopyForm& dialog) {
        memo = dialog.MsgBox->toPlainText();
        EXPECT_TRUE(dialog.isVisible());
    });
    // The huge file also exceeds the 64 MB stick, yet it is reported for the FAT limit and does
    // not stop the run for lack of space, so the small picture is still copied.
    EXPECT_TRUE(
        memo.startsWith(DisplayText(CopyFailureEntry("File too large for the FAT file system of the target", huge))))
        << memo.toStdString();
    EXPECT_EQ(memo.count("Error Message:"), 1) << memo.toStdString();
    // The small picture keeps number 2 from its row, although the first row gave no copy.
    EXPECT_EQ(FolderNames(target), (std::set<std::string> { "0002_small.jpg" }));
    EXPECT_EQ(ReadFile(target + "/0002_small.jpg"), "small picture");
    EXPECT_EQ(Messages(), (std::vector<QString> { "有 1 張照片無法複製。" }));
}

} // namespace
} // namespace tavo
