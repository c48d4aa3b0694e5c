/*
 * Exercises the settings dialog against a real settings file in a temporary folder. The fixture
 * writes that file, redirects the program to it and keeps its exact bytes, and each dialog is
 * opened on a ViewerSettings value handed to it. Tests type into the edits and press the buttons,
 * then compare three results: the file, the messages shown and SavedSettings, which stays empty
 * unless a save succeeds. Other tests cover the tab order, accessible names, the folder chooser
 * and two dialogs saving to one file.
 */
#include "controls/FolderChooser.h"
#include "core/settings/SettingsFile.h"
#include "support/AccessibleNames.h"
#include "support/MessageRecorder.h"
#include "support/ScriptedChooser.h"
#include "support/TabChain.h"
#include "support/TestFiles.h"
#include "windows/IniFormUnit.h"

#include <QApplication>
#include <QDir>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/stat.h>
#include <vector>

namespace tavo {
namespace {

using test::FolderNames;
using test::ReadFile;
using test::ScriptedChooser;

// Follows symbolic links, and gives false for every failure of stat, not only for a missing file.
bool Exists(const std::string& path)
{
    struct stat info { };
    return stat(path.c_str(), &info) == 0;
}

// Uses EXPECT for each field, so one run lists all the fields that differ.
void ExpectSettings(const ViewerSettings& now, const ViewerSettings& expected)
{
    EXPECT_EQ(now.ThumbsPerRow, expected.ThumbsPerRow);
    EXPECT_EQ(now.ThumbWidth, expected.ThumbWidth);
    EXPECT_EQ(now.ThumbHeight, expected.ThumbHeight);
    EXPECT_EQ(now.DefaultFolder, expected.DefaultFolder);
}

class IniFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        photos = temp.MakeFolder("photos");
        // The comment line and the order of the sections are part of what is compared later: a
        // save that rewrote the whole file would lose them.
        before = "; mine\n[SmallIcon]\nPics_In_Row=5\nPicsize_W=120\nPicsize_H=90\n[General]\nDefault_Path=" + photos
            + "\n";
        temp.WriteFile("TAVOPhoto.ini", before);
        // The order here is width, height, pictures per row, folder, whereas the file puts the
        // pictures per row first.
        shown = { 120, 90, 5, photos };
    }

    std::string IniPath() const { return temp.Path() + "/TAVOPhoto.ini"; }

    test::TempFolder temp;
    test::MessageRecorder messages;
    // Initialised from temp, so it has to be declared after it. The redirection is in place before
    // SetUp writes the file and lasts as long as the fixture.
    ScopedSettingsFile settingsFile { temp.Path() + "/TAVOPhoto.ini" };
    std::string photos;
    std::string before;
    // What the file holds: the settings the main window would hand over.
    ViewerSettings shown;
};

// QDialog makes its push buttons auto-default unless told otherwise, so that Enter in an edit
// would press one. The loop at the end therefore checks both flags on each button.
TEST_F(IniFormTest, OpensOnTheGivenSettingsWithFocusInPicCol)
{
    TINIForm dialog(shown);
    EXPECT_EQ(dialog.windowTitle(), "瀏覽器設定");
    EXPECT_EQ(dialog.size(), QSize(358, 281));
    EXPECT_EQ(dialog.PicCol->text(), "5");
    EXPECT_EQ(dialog.PicWidth->text(), "120");
    EXPECT_EQ(dialog.PicHeight->text(), "90");
    EXPECT_EQ(dialog.DefaultPath->text(), QString::fromStdString(photos));

    // The keyboard moves through the controls in their designed order.
    const std::vector<QWidget*> designed = { dialog.PicCol, dialog.PicWidth, dialog.PicHeight, dialog.BitBtn1,
        dialog.SaveBtn, dialog.DefaultPath, dialog.BrowseBtn };
    // The walk starts at PicCol and must meet the seven controls in exactly this order, with no
    // other stop in between.
    EXPECT_EQ(test::TabChain(dialog.PicCol), designed);

    dialog.show();
    EXPECT_EQ(dialog.focusWidget(), dialog.PicCol);
    // Enter in an edit must not press a button of its own accord.
    for (QPushButton* button : { dialog.BitBtn1, dialog.SaveBtn, dialog.BrowseBtn })
        EXPECT_FALSE(button->isDefault() || button->autoDefault()) << button->objectName().toStdString();
}

// Follows one save from the typed text to the file, the message and the returned settings. The
// file keeps the text as typed, while the settings hold the numbers read from it.
TEST_F(IniFormTest, SaveWritesTheFileAndGivesTheNewSettings)
{
    TINIForm dialog(shown);
    EXPECT_FALSE(dialog.SavedSettings());
    dialog.show();
    dialog.PicCol->setText("2");
    dialog.PicWidth->setText(" 300");
    // A dollar sign marks a hexadecimal number: $20 is 2 * 16 + 0 = 32. The blank before 300 above
    // is accepted as well.
    dialog.PicHeight->setText("$20");
    dialog.DefaultPath->setText("/somewhere/else");
    dialog.SaveBtn->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    // Only the values change; the comment, the sections and their order stay as they were.
    EXPECT_EQ(ReadFile(IniPath()),
        "; mine\n[SmallIcon]\nPics_In_Row=2\nPicsize_W= 300\nPicsize_H=$20\n[General]\nDefault_Path=/somewhere/else\n");
    ASSERT_TRUE(dialog.SavedSettings());
    ExpectSettings(*dialog.SavedSettings(), { 300, 32, 2, "/somewhere/else" });
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "設定值已經更新！");
    EXPECT_EQ(messages.messages[0].icon, MessageIcon::None);

    // Opened on them, the dialog shows what was saved.
    TINIForm again(*dialog.SavedSettings());
    // The dialog is filled from numbers, so the height now reads 32 and the blank before 300 is
    // gone.
    EXPECT_EQ(again.PicCol->text(), "2");
    EXPECT_EQ(again.PicWidth->text(), "300");
    EXPECT_EQ(again.PicHeight->text(), "32");
    EXPECT_EQ(again.DefaultPath->text(), "/somewhere/else");
}

// Both ways out must end as Rejected, with edits typed but no settings returned. The file is
// compared after both rounds, so neither may have touched it.
TEST_F(IniFormTest, CancelAndTheCloseBoxWriteNothing)
{
    for (bool closeBox : { false, true }) {
        TINIForm dialog(shown);
        dialog.show();
        dialog.PicCol->setText("7");
        dialog.DefaultPath->setText("/x");
        if (closeBox)
            dialog.close();
        else
            dialog.BitBtn1->click();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_FALSE(dialog.SavedSettings());
    }
    EXPECT_EQ(ReadFile(IniPath()), before);
    EXPECT_TRUE(messages.messages.empty());
}

// Covers two kinds of failure, input that is refused and a file that cannot be written. After
// either, the dialog must stay open so that the user can correct the input or cancel.
TEST_F(IniFormTest, ABadNumberOrAnUnwritableFileChangesNothingAndKeepsTheDialogOpen)
{
    // The first member is the edit's object name, by which the loop finds it; the others are the
    // text typed and the message expected.
    struct Case {
        const char* edit;
        const char* text;
        const char* message;
    };
    // The limits are 1 and 2048, both allowed. $801 is 8 * 256 + 1 = 2049, one too many, and the
    // message quotes the text as typed, not its value. 2147483647 still fits a 32-bit int, so it
    // is refused for its size and not as unreadable.
    const Case cases[] = {
        { "PicWidth", "300px", "'300px' is not a valid integer value." },
        { "PicHeight", "", "'' is not a valid integer value." },
        { "PicCol", "1.5", "'1.5' is not a valid integer value." },
        // Numbers the next start would throw away for its defaults.
        { "PicWidth", "0", "'0' is not a valid thumbnail width: it must be at least 1." },
        { "PicHeight", "-5", "'-5' is not a valid thumbnail height: it must be at least 1." },
        { "PicCol", "0", "'0' is not a valid number of pictures per row: it must be at least 1." },
        // Thumbnails no page can hold: 99999 made one 100,021 pixels wide.
        { "PicWidth", "99999", "'99999' is not a valid thumbnail width: it must be at most 2048." },
        { "PicHeight", "2147483647", "'2147483647' is not a valid thumbnail height: it must be at most 2048." },
        { "PicWidth", "$801", "'$801' is not a valid thumbnail width: it must be at most 2048." },
    };
    for (const Case& c : cases) {
        messages.messages.clear();
        TINIForm dialog(shown);
        dialog.show();
        // A valid change accompanies each bad one, so a save that wrote the good values before
        // finding the bad one would show up in the file.
        dialog.DefaultPath->setText("/new/path");
        dialog.findChild<QLineEdit*>(c.edit)->setText(c.text);
        dialog.SaveBtn->click();
        ASSERT_EQ(messages.messages.size(), 1u) << c.edit;
        EXPECT_EQ(messages.messages[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(messages.messages[0].icon, MessageIcon::Error);
        EXPECT_TRUE(dialog.isVisible()) << c.edit;
        EXPECT_EQ(ReadFile(IniPath()), before) << c.edit;
        EXPECT_FALSE(dialog.SavedSettings()) << c.edit;
    }

    // The settings file's place is under a regular file.
    messages.messages.clear();
    // No file can be created below a regular file, whatever the user's rights, so this fails for
    // root too.
    const std::string blocked = temp.WriteFile("plain", "x") + "/TAVOPhoto.ini";
    // Takes over from the fixture's redirection until the end of the test. IniPath still names the
    // fixture's file, which must stay unchanged.
    ScopedSettingsFile elsewhere(blocked);
    TINIForm dialog(shown);
    dialog.show();
    dialog.PicCol->setText("6");
    dialog.SaveBtn->click();
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, QString::fromStdString("Unable to write to " + blocked + "."));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.SavedSettings());
    EXPECT_EQ(ReadFile(IniPath()), before);
}

// An empty list means that no control lacks a name; otherwise the failure prints the ones that do.
TEST_F(IniFormTest, EveryControlHasANameOnTheAccessibilityBus)
{
    TINIForm dialog(shown);
    EXPECT_EQ(test::UnnamedControls(&dialog), std::vector<std::string>());
}

// The three steps build on each other: a folder is chosen, then the chooser is cancelled, then it
// answers with a folder that does not exist. In the last two the typed text must survive.
TEST_F(IniFormTest, BrowseOpensOnTheTypedFolderAndTakesTheChosenOne)
{
    // Takes the place of the folder dialog: it replies with answer and records where it was opened
    // and whether creating folders was allowed.
    ScriptedChooser chooser;
    TINIForm dialog(shown);
    const std::string other = temp.MakeFolder("other");

    chooser.answer = other;
    dialog.BrowseBtn->click();
    EXPECT_EQ(dialog.DefaultPath->text(), QString::fromStdString(other));
    ASSERT_EQ(chooser.starts.size(), 1u);
    EXPECT_EQ(chooser.starts[0], photos);
    EXPECT_EQ(chooser.creations[0], FolderCreation::Refused);

    // A typed folder that cannot be entered: the chooser opens on the
    // current folder. Cancelling changes nothing.
    chooser.answer.reset();
    dialog.DefaultPath->setText(QString::fromStdString(temp.Path() + "/gone"));
    dialog.BrowseBtn->click();
    EXPECT_EQ(dialog.DefaultPath->text(), QString::fromStdString(temp.Path() + "/gone"));
    ASSERT_EQ(chooser.starts.size(), 2u);
    EXPECT_EQ(QString::fromStdString(chooser.starts[1]), QDir::currentPath());

    // No folder is created from here.
    chooser.answer = temp.Path() + "/new";
    // The answer names a folder that is missing, so it is not taken over, and no question about
    // creating it may appear.
    dialog.BrowseBtn->click();
    EXPECT_TRUE(chooser.questions.empty());
    EXPECT_FALSE(Exists(temp.Path() + "/new"));
    EXPECT_EQ(dialog.DefaultPath->text(), QString::fromStdString(temp.Path() + "/gone"));
    EXPECT_EQ(ReadFile(IniPath()), before) << "browsing saves nothing";
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(IniFormTest, AReadOnlySettingsFileIsReportedAndStaysAsItWas)
{
    // Root may write any file; the mode bits still mark this one read-only.
    ASSERT_EQ(chmod(IniPath().c_str(), 0444), 0);
    TINIForm dialog(shown);
    dialog.show();
    dialog.PicWidth->setText("300");
    dialog.SaveBtn->click();
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, QString::fromStdString("Unable to write to " + IniPath() + "."));
    EXPECT_EQ(messages.messages[0].icon, MessageIcon::Error);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(ReadFile(IniPath()), before);
    struct stat info { };
    ASSERT_EQ(stat(IniPath().c_str(), &info), 0);
    // The mask drops the file type and leaves the permission bits. They would show if the save had
    // made the file writable or put a new one in its place.
    EXPECT_EQ(info.st_mode & 07777, 0444u);
    EXPECT_FALSE(dialog.SavedSettings());
}

// Both dialogs open before either saves, so the second still holds the old width of 120 when the
// file already says 300. It may write only the height it changed; writing all its values would
// bring 120 back.
TEST_F(IniFormTest, TwoRunningCopiesKeepEachOthersChanges)
{
    // Each dialog stands for one running copy of the program, opened on the
    // same settings.
    TINIForm first(shown);
    TINIForm second(shown);
    first.PicWidth->setText("300");
    first.SaveBtn->click();
    second.PicHeight->setText("100");
    second.SaveBtn->click();
    EXPECT_EQ(ReadFile(IniPath()),
        "; mine\n[SmallIcon]\nPics_In_Row=5\nPicsize_W=300\nPicsize_H=100\n[General]\nDefault_Path=" + photos + "\n");
    EXPECT_EQ(messages.messages.size(), 2u);

    // Saving without a change leaves the file alone.
    const std::string now = ReadFile(IniPath());
    // Read-only mode makes an attempt to write visible, since it would be reported as an error
    // instead of the usual success message.
    ASSERT_EQ(chmod(IniPath().c_str(), 0444), 0);
    // Opened on 120 by 90 while the file holds 300 by 100. Unchanged therefore means equal to what
    // the dialog was opened with, not equal to the file.
    TINIForm unchanged(shown);
    unchanged.SaveBtn->click();
    EXPECT_EQ(ReadFile(IniPath()), now);
    ASSERT_EQ(messages.messages.size(), 3u);
    EXPECT_EQ(messages.messages[2].text, "設定值已經更新！");
}

} // namespace
} // namespace tavo
