/*
 * Checks what the window shows when it is opened with a path: a folder, a file URL, a picture, a
 * damaged picture, something that cannot be opened, or nothing. The fixture writes a settings file
 * whose start folder is home, and each test opens the window through Open, then reads the window's
 * controls and runs scripts in its page. A recorder collects the messages, which separates a quiet
 * success from a reported error. Pictures given at start are waited for, while folder results are
 * read at once.
 */
#include "app/Application.h"
#include "windows/MainFormUnit.h"

#include "core/base/FileText.h"
#include "core/base/ReportText.h"
#include "core/pictures/FitArithmetic.h"
#include "core/pictures/PictureLoading.h"
#include "support/MainFormControls.h"
#include "support/MainFormFixture.h"
#include "support/MessageRecorder.h"
#include "support/TestFiles.h"
#include "support/TestJpeg.h"
#include "support/Wait.h"

#include <QDir>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace tavo {
namespace {

using test::Controls;
using test::RunJs;
using test::ShownFolder;
using test::WaitFor;

// The window as the command line opens it, with a settings file whose start
// folder is "home": the path given must win for this run only.
class OpenMainWindowTest : public ::testing::Test {
protected:
    // Members are initialised in the order of their declaration, so temp has to stay declared
    // before home, home before settingsText, and settingsText before settingsPath.
    OpenMainWindowTest()
        : home(temp.MakeFolder("home"))
        , settingsText("[SmallIcon]\nPics_In_Row=2\n[General]\nDefault_Path=" + home + "\n")
        , settingsPath(temp.WriteFile("TAVOPhoto.ini", settingsText))
    {
        // One picture in home makes its page tell itself apart by count: 1 image here against 3 in
        // the folder the first test opens.
        test::WriteJpeg(home + "/home.jpg", 4, 4);
    }

    std::unique_ptr<TMainForm> Open(const std::string& path)
    {
        // Lives until the window has been made and returned. The later close still has to write to
        // this file, as the first test checks.
        ScopedSettingsFile settings(settingsPath);
        return OpenMainWindow(path);
    }

    test::MessageRecorder messages;
    test::TempFolder temp;
    const std::string home;
    const std::string settingsText;
    const std::string settingsPath;
};

TEST_F(OpenMainWindowTest, AFolderReplacesTheStartFolderForThisRunOnly)
{
    // Holds spaces, quotes and three bytes that are not valid UTF-8, so the path must travel as
    // bytes and not as text.
    const std::string folder = temp.MakeFolder("given 'one' \xB7\xD3\xff");
    for (const char* name : { "a.jpg", "b.jpg", "c.jpg" })
        test::WriteJpeg(folder + "/" + name, 4, 4);
    // The URL writes the same folder with escapes and a trailing slash; both forms must end at the
    // identical path. The second round starts with the [Window] section the first one saved.
    for (const std::string& path : { folder, "file://" + temp.Path() + "/given%20'one'%20%B7%D3%FF/" }) {
        auto form = Open(path);
        EXPECT_EQ(Controls(form).DirectoryListBox1->Directory(), folder) << path;
        EXPECT_EQ(Controls(form).DriveComboBox1->Drive(), Controls(form).DirectoryListBox1->Drive());
        EXPECT_EQ(Controls(form).Notebook1->currentIndex(), 0);
        // The page writes the name in its own code page: its readable start is compared.
        EXPECT_TRUE(ShownFolder(*form).startsWith(QString::fromStdString(temp.Path() + "/given 'one' ")));
        EXPECT_EQ(RunJs(Controls(form).IconView->Page(), "document.images.length").toInt(), 3);
        // The file's other settings still hold, and the file is not changed.
        EXPECT_EQ(form->Settings().ThumbsPerRow, 2);
        EXPECT_EQ(form->Settings().DefaultFolder, home);
        // Its settings are not changed: the window only keeps its place, in a
        // section of its own.
        form->close();
        // Read only after the close, because that is when the window's place is written.
        const std::string saved = test::ReadFile(settingsPath);
        EXPECT_EQ(saved.substr(0, settingsText.size()), settingsText);
        EXPECT_EQ(saved.substr(settingsText.size(), 9), "[Window]\n");
        // The search starts behind the original text, so it would find only a second Default_Path
        // added by the window.
        EXPECT_EQ(saved.find("Default_Path", settingsText.size()), std::string::npos);
        EXPECT_TRUE(messages.messages.empty());
    }
}

TEST_F(OpenMainWindowTest, APictureIsViewedInItsFolderAsAClickOnItsLabelWould)
{
    const std::string folder = temp.MakeFolder("trip");
    test::WriteJpeg(folder + "/a.jpg", 4, 4);
    // The space and the bare percent sign would break a path that was unescaped as a URL. Its
    // 40x30 size tells it from the 4x4 neighbour.
    const std::string picture = test::WriteJpeg(folder + "/my photo 100%.jpg", 40, 30);
    auto form = Open(picture);
    EXPECT_EQ(Controls(form).DirectoryListBox1->Directory(), folder);
    ASSERT_TRUE(WaitFor([&] { return Controls(form).TabSet1->TabIndex() == 1; }));
    ASSERT_TRUE(test::WaitForPictures(*form));
    EXPECT_EQ(Controls(form).Notebook1->currentIndex(), 1);
    EXPECT_EQ(Controls(form).FileDescript->text(), DecodeFileBytes(picture));
    EXPECT_EQ(Controls(form).PicView->Picture().size(), QSize(40, 30));
    EXPECT_EQ(ShownFolder(*form), QString::fromStdString(folder));
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(OpenMainWindowTest, APictureGivenAtStartIsFittedToTheWindowItEndsUpInAndFollowsItsSize)
{
    const std::string picture = test::WriteJpeg(temp.MakeFolder("fit") + "/photo.jpg", 640, 480);
    auto form = Open(picture);
    const ImageControl& view = *Controls(form).PicView;
    const QScrollArea& box = *Controls(form).PicViewScroll;
    // True when the picture has exactly the size computed for the current viewport. Scroll bars
    // must be hidden, as they would take room from that viewport.
    const auto fittedToView = [&] {
        const QSize area = box.viewport()->size();
        return view.Stretch() && !box.horizontalScrollBar()->isVisible() && !box.verticalScrollBar()->isVisible()
            && view.size() == FittedSize(640, 480, area.width(), area.height());
    };
    // The window opens maximised; where the platform gives it that size
    // late (a desktop's window manager), the picture shown before is fitted
    // again.
    ASSERT_TRUE(WaitFor([&] { return form->isMaximized() && view.Picture().size() == QSize(640, 480); }));
    ASSERT_TRUE(WaitFor(fittedToView)) << "shown at " << view.width() << "x" << view.height() << " in "
                                       << box.viewport()->width() << "x" << box.viewport()->height();

    // Made smaller, then larger again: it follows.
    const QSize maximised = view.size();
    const QSize window = form->size();
    form->showNormal();
    // expandedTo takes the larger value of each dimension: a hint of 800x400 would give 800x520.
    // The window is thus never asked to go below its minimum hint.
    form->resize(form->minimumSizeHint().expandedTo(QSize(700, 520)));
    // The fit alone may still be true for the old size before the resize has arrived, so a changed
    // size is required too.
    ASSERT_TRUE(WaitFor([&] { return view.size() != maximised && fittedToView(); }));
    form->resize(window);
    ASSERT_TRUE(WaitFor([&] { return view.size() == maximised && fittedToView(); }));

    // 1:1 stays 1:1.
    Controls(form).PVFullSizeBtn->click();
    const QSize area = box.viewport()->size();
    form->resize(form->minimumSizeHint().expandedTo(QSize(700, 520)));
    // Waiting for the viewport to change proves that the resize has arrived; otherwise the
    // unchanged picture size below would prove nothing.
    ASSERT_TRUE(WaitFor([&] { return box.viewport()->size() != area; }));
    EXPECT_EQ(view.size(), QSize(640, 480));
    EXPECT_TRUE(view.AutoSize());
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(OpenMainWindowTest, ADamagedPictureOpensItsFolderAndReportsThePicturesError)
{
    const std::string folder = temp.MakeFolder("damaged");
    const std::string picture = temp.WriteFile("damaged/broken.jpg", "not a picture at all");
    QString expected;
    // The expected text is taken from the loader's own error, so the test does not depend on its
    // wording.
    try {
        LoadPicture(picture);
    } catch (const std::exception& error) {
        expected = ReportText(QString::fromUtf8(error.what()));
    }
    // Stops here if the loader accepted the file, since there would be no error to compare with.
    ASSERT_FALSE(expected.isEmpty());
    auto form = Open(picture);
    EXPECT_EQ(Controls(form).DirectoryListBox1->Directory(), folder);
    ASSERT_TRUE(WaitFor([&] { return !messages.messages.empty(); }));
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, expected);
    EXPECT_EQ(messages.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(ShownFolder(*form), QString::fromStdString(folder));
}

TEST_F(OpenMainWindowTest, WhatCannotBeOpenedIsReportedAndTheUsualStartFollows)
{
    // One path does not exist and has a byte that is not UTF-8; the other exists but is no
    // picture.
    const std::string cases[] = { temp.Path() + "/gone \xff", temp.WriteFile("notes.txt", "text") };
    for (const std::string& path : cases) {
        // The recorder serves both rounds, so it is emptied to let the count of 1 below stand for
        // this path alone.
        messages.messages.clear();
        auto form = Open(path);
        // Checked without waiting: the message must already be there when Open returns.
        ASSERT_EQ(messages.messages.size(), 1u) << path;
        EXPECT_TRUE(messages.messages[0].text.contains(DisplayText(path))) << messages.messages[0].text.toStdString();
        EXPECT_EQ(messages.messages[0].icon, MessageIcon::Error);
        EXPECT_EQ(Controls(form).DirectoryListBox1->Directory(), home);
        EXPECT_EQ(ShownFolder(*form), QString::fromStdString(home));
    }
}

TEST_F(OpenMainWindowTest, WithoutAPathTheStartIsTheSettingsOne)
{
    auto form = Open("");
    EXPECT_EQ(Controls(form).DirectoryListBox1->Directory(), home);
    EXPECT_EQ(Controls(form).Notebook1->currentIndex(), 0);
    EXPECT_EQ(ShownFolder(*form), QString::fromStdString(home));
    EXPECT_EQ(RunJs(Controls(form).IconView->Page(), "document.images.length").toInt(), 1);
    EXPECT_TRUE(messages.messages.empty());
}

} // namespace
} // namespace tavo
