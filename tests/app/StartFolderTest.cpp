#include "core/files/Volumes.h"
#include "windows/MainFormUnit.h"

#include "support/MainFormControls.h"
#include "support/MainFormFixture.h"
#include "support/MessageRecorder.h"
#include "support/TestFiles.h"
#include "support/TestJpeg.h"
#include "support/Wait.h"

#include <QDir>
#include <QWebEnginePage>
#include <algorithm>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace tavo {
namespace {

using test::Controls;
using test::RunJs;
using test::ShownFolder;

class StartFolderTest : public ::testing::Test {
protected:
    std::unique_ptr<TMainForm> Start(const std::string& ini)
    {
        if (!ini.empty())
            temp.WriteFile("TAVOPhoto.ini", ini);
        ScopedSettingsFile settings(temp.Path() + "/TAVOPhoto.ini");
        return TMainForm::Create();
    }

    test::MessageRecorder messages;
    test::TempFolder temp;
};

TEST_F(StartFolderTest, StartsOnDefaultPathWithTheFilesSettings)
{
    const std::string photos = temp.MakeFolder("photos");
    for (const char* name : { "a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg" })
        test::WriteJpeg(photos + "/" + name, 4, 4);
    auto form
        = Start("[SmallIcon]\nPics_In_Row=2\nPicsize_W=100\nPicsize_H=$32\n[General]\nDefault_Path=" + photos + "\n");
    EXPECT_EQ(Controls(form).DirectoryListBox1->Directory(), photos);
    EXPECT_EQ(form->Settings().ThumbsPerRow, 2);
    EXPECT_EQ(form->Settings().ThumbWidth, 100);
    EXPECT_EQ(form->Settings().ThumbHeight, 50);
    EXPECT_EQ(form->Settings().DefaultFolder, photos);
    EXPECT_EQ(ShownFolder(*form), QString::fromStdString(photos));
    QWebEnginePage* page = Controls(form).IconView->Page();
    EXPECT_EQ(RunJs(page, "document.images.length").toInt(), 5);
    EXPECT_EQ(RunJs(page, "document.images[0].width + 'x' + document.images[0].height").toString(), "100x50");
    // Two cells a row: rows of 2, 2 and 1.
    EXPECT_EQ(
        RunJs(page, "Array.from(document.querySelectorAll('table table[border=\"0\"] > tbody > tr')).length").toInt(),
        3);
    EXPECT_TRUE(messages.messages.empty());
}

// The settings file is read once at start, and that one reading gives every
// setting: the thumbnails' sizes, the window's place and the switch for the
// shared thumbnail cache, which the thumbnail service gets from the window.
TEST_F(StartFolderTest, OneReadingOfTheSettingsFileGivesEverySetting)
{
    const std::string photos = temp.MakeFolder("photos");
    test::WriteJpeg(photos + "/a.jpg", 1600, 1200);
    const QByteArray keptCacheHome = qgetenv("XDG_CACHE_HOME");
    for (const bool writes : { false, true }) {
        const test::TempFolder cache;
        qputenv("XDG_CACHE_HOME", QByteArray::fromStdString(cache.Path()));
        {
            auto form = Start(std::string("[SmallIcon]\nPicsize_W=200\n[Window]\nMaximized=0\nWidth=700\n")
                + "[Thumbnails]\nWriteSharedCache=" + (writes ? "1" : "0") + "\n[General]\nDefault_Path=" + photos
                + "\n");
            EXPECT_EQ(form->Settings().ThumbWidth, 200);
            EXPECT_FALSE(form->windowState().testFlag(Qt::WindowMaximized));
            EXPECT_EQ(form->normalGeometry().width(), 700);
            QWebEnginePage* page = Controls(form).IconView->Page();
            EXPECT_TRUE(test::WaitFor([&] {
                return RunJs(page,
                    "document.images.length == 1 && document.images[0].complete"
                    " && document.images[0].naturalWidth > 0")
                    .toBool();
            })) << "writes "
                << writes;
            // Its thumbnail service's work ends with it, writes included.
        }
        const bool written = !test::FolderNames(cache.Path()).empty();
        EXPECT_EQ(written, writes);
    }
    qputenv("XDG_CACHE_HOME", keptCacheHome);
}

// The start scans the folder and hands its page over once, after the empty
// first page: for a big folder every extra hand-over is another scan, and
// the thumbnail work started for the page before it is thrown away.
TEST_F(StartFolderTest, TheStartHandsTheFolderPageOverOnce)
{
    const std::string photos = temp.MakeFolder("photos");
    test::WriteJpeg(photos + "/a.jpg", 4, 4);
    auto form = Start("[General]\nDefault_Path=" + photos + "\n");
    EXPECT_EQ(ShownFolder(*form), QString::fromStdString(photos));
    EXPECT_EQ(Controls(form).IconView->Page()->url().toString(), "tavo:/?page=2");
}

// A start on another volume than the current folder's: the drive box knows
// it shows that volume, so picking the current folder's volume again moves
// the folder list there. Needs a second volume that holds user files.
TEST_F(StartFolderTest, AStartOnAnotherVolumeLeavesTheDriveBoxAnsweringAPickOfTheFirst)
{
    const std::vector<std::string> volumes = ListUserVolumes();
    const std::string here = VolumeOf(QDir::currentPath().toStdString(), volumes);
    const auto other = std::find_if(volumes.begin(), volumes.end(), [&](const std::string& v) { return v != here; });
    if (other == volumes.end())
        GTEST_SKIP() << "only one volume holds user files here";
    auto form = Start("[General]\nDefault_Path=" + *other + "\n");
    ASSERT_EQ(Controls(form).DirectoryListBox1->Drive(), *other);
    ASSERT_EQ(Controls(form).DriveComboBox1->Drive(), *other);
    Controls(form).DriveComboBox1->SetDrive(here);
    EXPECT_EQ(Controls(form).DirectoryListBox1->Drive(), here);
    EXPECT_EQ(ShownFolder(*form), QString::fromStdString(Controls(form).DirectoryListBox1->Directory()));
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(StartFolderTest, WithoutAUsableDefaultPathStartsOnTheCurrentFolder)
{
    const std::string missing = temp.Path() + "/gone";
    const std::string cases[] = { "", "[General]\nDefault_Path=\n", "[General]\nDefault_Path=" + missing + "\n" };
    for (const std::string& ini : cases) {
        auto form = Start(ini);
        EXPECT_EQ(QString::fromStdString(Controls(form).DirectoryListBox1->Directory()), QDir::currentPath()) << ini;
        EXPECT_EQ(form->Settings().ThumbsPerRow, 3);
        EXPECT_EQ(ShownFolder(*form), QDir::currentPath()) << ini;
        EXPECT_TRUE(messages.messages.empty()) << ini;
    }
    struct stat info { };
    EXPECT_NE(stat((temp.Path() + "/gone").c_str(), &info), 0);
}

TEST_F(StartFolderTest, NoFileIsCreatedAndOpeningAFolderBuildsItsPageOnTabZero)
{
    auto form = Start("");
    struct stat info { };
    EXPECT_NE(stat((temp.Path() + "/TAVOPhoto.ini").c_str(), &info), 0);

    const std::string other = temp.MakeFolder("other");
    test::WriteJpeg(other + "/x.jpg", 4, 4);
    Controls(form).TabSet1->SetTabIndex(2);
    Controls(form).DirectoryListBox1->SetDirectory(other);
    EXPECT_EQ(Controls(form).TabSet1->TabIndex(), 0);
    EXPECT_EQ(Controls(form).Notebook1->currentIndex(), 0);
    EXPECT_EQ(ShownFolder(*form), QString::fromStdString(other));
    EXPECT_EQ(RunJs(Controls(form).IconView->Page(), "document.images.length").toInt(), 1);

    // After the window has closed no page is built.
    form->close();
    Controls(form).DirectoryListBox1->SetDirectory(temp.Path());
    EXPECT_EQ(ShownFolder(*form), QString::fromStdString(other));
}

} // namespace
} // namespace tavo
