/*
 * Checks how the main form restores and saves its place through an INI file. Each test writes
 * known text to the file, starts a form on it, and compares geometry, splitter width and the
 * file's text before or after a close. Text is compared exactly, so key order and line ends count
 * as well as the values. Most of the sequences rely on one rule: opening only reads the file, and
 * closing is what may write it.
 */
#include "windows/MainFormUnit.h"

#include "support/MainFormControls.h"
#include "support/MessageRecorder.h"
#include "support/TestFiles.h"
#include "support/Wait.h"

#include <QScreen>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace tavo {
namespace {

using test::Controls;
using test::ReadFile;

// The window started on a settings file of the test's own, whose start
// folder is an empty folder of its own.
class WindowPlaceTest : public ::testing::Test {
protected:
    // The text ends in a newline so that a [Window] section appended to it begins on its own line.
    WindowPlaceTest()
        : general("[General]\nDefault_Path=" + temp.MakeFolder("start") + "\n")
        , path(temp.Path() + "/TAVOPhoto.ini")
    {
    }

    // Replaces the whole file, so nothing from an earlier start survives; an empty section leaves
    // only the [General] part.
    std::unique_ptr<TMainForm> Start(const std::string& windowSection)
    {
        test::WriteWholeFile(path, general + windowSection);
        return Start();
    }

    // Leaves the file untouched, so a second start reads exactly what the previous close left
    // there.
    std::unique_ptr<TMainForm> Start()
    {
        // This lasts only until the return, yet the tests expect a later close to write to the
        // same path.
        ScopedSettingsFile settings(path);
        auto form = TMainForm::Create();
        form->show();
        // EXPECT is used because a fatal ASSERT cannot stand in a function that returns a value.
        EXPECT_TRUE(test::WaitFor([&] { return !Controls(form).IconView->Loading(); }));
        return form;
    }

    // Gives 0 when the splitter has no sizes.
    static int LeftPanel(const TMainForm& form) { return Controls(form).Splitter1->sizes().value(0); }

    test::MessageRecorder messages;
    // Must stay above the two strings: members are initialised in declaration order, and both are
    // built from this folder.
    test::TempFolder temp;
    const std::string general;
    const std::string path;
};

TEST_F(WindowPlaceTest, ItsPlaceRoundTripsThroughTheSettingsFile)
{
    const std::string remembered = "[Window]\nLeft=30\nTop=40\nWidth=700\nHeight=400\nMaximized=0\nSplitter=200\n";
    auto form = Start(remembered);
    EXPECT_FALSE(form->isMaximized());
    EXPECT_EQ(form->geometry(), QRect(30, 40, 700, 400));
    EXPECT_EQ(LeftPanel(*form), 200);
    EXPECT_EQ(ReadFile(path), general + remembered) << "starting writes nothing";

    // Closed where it opened: the file stays as it was.
    form->close();
    EXPECT_EQ(ReadFile(path), general + remembered);
    form.reset();

    form = Start();
    form->setGeometry(60, 70, 720, 410);
    // The two sizes and the handle add up to the splitter's width; with any other sum QSplitter
    // would share out the difference and the left panel might not get 230.
    Controls(form).Splitter1->setSizes(
        { 230, Controls(form).Splitter1->width() - Controls(form).Splitter1->handleWidth() - 230 });
    ASSERT_EQ(LeftPanel(*form), 230);
    form->close();
    const std::string moved = "[Window]\nLeft=60\nTop=70\nWidth=720\nHeight=410\nMaximized=0\nSplitter=230\n";
    EXPECT_EQ(ReadFile(path), general + moved);
    form.reset();

    // Closed maximised: it keeps the place it goes back to.
    form = Start();
    EXPECT_EQ(form->geometry(), QRect(60, 70, 720, 410));
    EXPECT_EQ(LeftPanel(*form), 230);
    form->showMaximized();
    // The window system may maximise later than the call, and closing too early could save
    // Maximized=0.
    ASSERT_TRUE(test::WaitFor([&] { return form->isMaximized(); }));
    form->close();
    EXPECT_EQ(
        ReadFile(path), general + "[Window]\nLeft=60\nTop=70\nWidth=720\nHeight=410\nMaximized=1\nSplitter=230\n");
    form.reset();

    form = Start();
    EXPECT_TRUE(form->isMaximized());
    EXPECT_EQ(form->normalGeometry(), QRect(60, 70, 720, 410));
    EXPECT_EQ(LeftPanel(*form), 230);
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(WindowPlaceTest, APlaceOutsideTheScreenIsBroughtWithinIt)
{
    // The first place is both too large and too far off; the second has a modest size, so only its
    // position needs correcting.
    const std::string remembered[] = {
        "[Window]\nLeft=3000\nTop=2000\nWidth=5000\nHeight=4000\nMaximized=0\n",
        "[Window]\nLeft=16777215\nTop=16777215\nWidth=300\nHeight=250\nMaximized=0\n",
    };
    for (const std::string& section : remembered) {
        auto form = Start(section);
        const QRect screen = form->screen()->availableGeometry();
        EXPECT_TRUE(screen.contains(form->geometry())) << section;
        EXPECT_FALSE(form->isMaximized());
        EXPECT_EQ(ReadFile(path), general + section);
    }
}

TEST_F(WindowPlaceTest, BadValuesGiveTheDefaultsAndNothingIsWrittenBeforeTheClose)
{
    // Each key fails differently: negative, not a number, too big for a 32-bit int, empty, or a
    // word where 0 or 1 is used elsewhere.
    const std::string bad = "[Window]\nLeft=-5\nTop=abc\nWidth=99999999999\nHeight=\nMaximized=yes\nSplitter=-1\n";
    auto form = Start(bad);
    EXPECT_TRUE(form->isMaximized());
    EXPECT_TRUE(form->screen()->availableGeometry().contains(form->normalGeometry()));
    EXPECT_EQ(LeftPanel(*form), 147);
    EXPECT_EQ(ReadFile(path), general + bad);

    // At the close the section is put right; the rest is left as it was.
    form->close();
    const std::string saved = ReadFile(path);
    EXPECT_EQ(saved.substr(0, general.size()), general);
    auto again = Start();
    EXPECT_TRUE(again->isMaximized());
    // The closed form still exists, so its geometry can be compared with the reopened one.
    EXPECT_EQ(again->normalGeometry(), form->normalGeometry());
    EXPECT_EQ(LeftPanel(*again), 147);
    EXPECT_EQ(ReadFile(path), saved);
}

TEST_F(WindowPlaceTest, AReadOnlySettingsFileStaysAsItIsAndTheCloseSaysNothing)
{
    auto form = Start("");
    // Comes after the start, which has to write the file first; the new geometry then gives the
    // close a changed place.
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    form->setGeometry(20, 20, 400, 300);
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(ReadFile(path), general);
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(WindowPlaceTest, TheLeftPanelKeepsItsControlsWhole)
{
    auto form = Start("[Window]\nWidth=10\nHeight=10\nMaximized=0\nSplitter=1\n");
    // True when the three controls lie fully inside the panel and the form, and the directory list
    // still has some height. Positions are mapped to the form because a control's own position is
    // relative to its parent.
    const auto whole = [&] {
        for (QWidget* control : { static_cast<QWidget*>(Controls(form).SetupBtn),
                 static_cast<QWidget*>(Controls(form).DriveComboBox1), static_cast<QWidget*>(Controls(form).Image1) }) {
            const QRect shown = QRect(control->mapTo(form.get(), QPoint(0, 0)), control->size());
            if (!Controls(form).Panel1->geometry().contains(shown) || !form->rect().contains(shown))
                return false;
        }
        return Controls(form).DirectoryListBox1->height() > 0;
    };
    EXPECT_TRUE(whole());
    EXPECT_GE(form->width(), Controls(form).Panel1->minimumWidth());
    // Asks for far less than fits, first for the window and then for the left panel, so that only
    // the minimum sizes can keep the controls whole.
    form->resize(1, 1);
    Controls(form).Splitter1->setSizes({ 1, 1000 });
    // Lets pending layout events run before the positions are read again.
    QCoreApplication::processEvents();
    EXPECT_TRUE(whole());
    EXPECT_GT(Controls(form).Panel3->width(), 0);
}

} // namespace
} // namespace tavo
