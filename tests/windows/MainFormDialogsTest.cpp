/*
 * Drives the settings and copy dialogs through the main window's own buttons and checks what
 * passes between them. A dialog opened this way runs modally and holds up the click, so RunFrom
 * queues the body of the test beforehand and lets the dialog's event loop run it. After the click
 * returns, the tests look at the window, the settings file, the output folder and the recorded
 * messages. The fixture prepares a settings file and a photo folder before it creates the form.
 */
#include "windows/MainFormUnit.h"

#include "support/MainFormControls.h"
#include "support/MessageRecorder.h"
#include "support/TestFiles.h"
#include "support/TestJpeg.h"
#include "windows/CopyFormUnit.h"
#include "windows/IniFormUnit.h"

#include <QPointer>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <set>

namespace tavo {
namespace {

using test::Controls;
using test::FolderNames;
using test::ReadFile;

// The main window's two dialog buttons: what each dialog is handed, and what
// the window takes back from it.
class MainFormDialogsTest : public ::testing::Test {
protected:
    // The settings file has to be complete before Create, since the form takes its thumbnail sizes
    // and first folder from it.
    void SetUp() override
    {
        photos = temp.MakeFolder("photos");
        before = "[SmallIcon]\nPics_In_Row=5\nPicsize_W=120\nPicsize_H=90\n[General]\nDefault_Path=" + photos + "\n";
        temp.WriteFile("TAVOPhoto.ini", before);
        form = TMainForm::Create();
        ASSERT_TRUE(form);
    }

    // Presses button and runs body in the modal run of the dialog it opens;
    // closes the dialog if body leaves it open.
    template <class Dialog> void RunFrom(QAbstractButton* button, const std::function<void(Dialog&)>& body)
    {
        // A QPointer turns null when its object is deleted, which is how the last check can tell
        // that the dialog is gone without touching freed memory.
        QPointer<Dialog> seen;
        // Queued before the click because click does not return until the dialog closes. The timer
        // fires inside the dialog's event loop, while the locals captured by reference are still
        // alive.
        QTimer::singleShot(0, [&] {
            seen = form->findChild<Dialog*>();
            ASSERT_TRUE(seen);
            EXPECT_EQ(seen->parent(), form.get());
            EXPECT_TRUE(seen->isModal());
            EXPECT_TRUE(seen->isVisible());
            body(*seen);
            // The body may have closed the dialog already. If it has not, as after a refused save,
            // rejecting it ends the modal run and lets click return.
            if (seen && seen->isVisible())
                seen->reject();
        });
        button->click();
        EXPECT_TRUE(seen.isNull()) << "the dialog is destroyed when its run ends";
    }

    // Compares field by field so that a failure names the step and the one value that differs.
    void ExpectSettings(const ViewerSettings& expected, const char* step)
    {
        const ViewerSettings& now = form->Settings();
        EXPECT_EQ(now.ThumbsPerRow, expected.ThumbsPerRow) << step;
        EXPECT_EQ(now.ThumbWidth, expected.ThumbWidth) << step;
        EXPECT_EQ(now.ThumbHeight, expected.ThumbHeight) << step;
        EXPECT_EQ(now.DefaultFolder, expected.DefaultFolder) << step;
    }

    // The order of these members matters: settingsFile needs the path of temp, and form, declared
    // last, is destroyed first, while its folder, settings file and recorder still exist.
    test::TempFolder temp;
    test::MessageRecorder messages;
    ScopedSettingsFile settingsFile { temp.Path() + "/TAVOPhoto.ini" };
    std::string photos;
    std::string before;
    std::unique_ptr<TMainForm> form;
};

TEST_F(MainFormDialogsTest, TheWindowTakesTheSettingsOnlyFromASave)
{
    struct Step {
        const char* what;
        const char* width;
        bool save;
        // Null means that the step must produce no message at all.
        const char* message;
        // What the dialog opens on and what the window holds after it.
        ViewerSettings opened;
        ViewerSettings after;
    };
    // The fields run width, height, pictures per row, folder, so this is the 120 by 90 with 5 in a
    // row that SetUp wrote to the file.
    const ViewerSettings old { 120, 90, 5, photos };
    const ViewerSettings saved { 300, 90, 2, "/somewhere/else" };
    // The steps share one form and build on each other: the two that save nothing must leave the
    // old values for the next to open on, and the last one opens on what the third saved.
    const Step steps[] = {
        { "a bad number", "300px", true, "'300px' is not a valid integer value.", old, old },
        { "cancel", "300", false, nullptr, old, old },
        { "a save", "300", true, "設定值已經更新！", old, saved },
        { "reopened", "400", false, nullptr, saved, saved },
    };
    for (const Step& step : steps) {
        messages.messages.clear();
        RunFrom<TINIForm>(Controls(form).SetupBtn, [&](TINIForm& dialog) {
            EXPECT_EQ(dialog.PicCol->text(), QString::number(step.opened.ThumbsPerRow)) << step.what;
            EXPECT_EQ(dialog.PicWidth->text(), QString::number(step.opened.ThumbWidth)) << step.what;
            EXPECT_EQ(dialog.PicHeight->text(), QString::number(step.opened.ThumbHeight)) << step.what;
            EXPECT_EQ(dialog.DefaultPath->text(), QString::fromStdString(step.opened.DefaultFolder)) << step.what;
            // Every step edits the same three fields, cancelled ones too, so an edit that leaked
            // out of the dialog would show. The height is left alone and has to stay 90.
            dialog.PicCol->setText("2");
            dialog.PicWidth->setText(step.width);
            dialog.DefaultPath->setText("/somewhere/else");
            if (step.save)
                dialog.SaveBtn->click();
            else
                dialog.BitBtn1->click();
        });
        ExpectSettings(step.after, step.what);
        ASSERT_EQ(messages.messages.size(), step.message ? 1u : 0u) << step.what;
        if (step.message) {
            EXPECT_EQ(messages.messages[0].text, QString::fromUtf8(step.message)) << step.what;
        }
    }
    // The last step typed 400 and cancelled, so the file must still hold the 300 of the save
    // before it.
    EXPECT_EQ(ReadFile(temp.Path() + "/TAVOPhoto.ini"),
        "[SmallIcon]\nPics_In_Row=2\nPicsize_W=300\nPicsize_H=90\n[General]\nDefault_Path=/somewhere/else\n");
    EXPECT_EQ(Controls(form).DirectoryListBox1->Directory(), photos) << "saving moves no folder";
}

TEST_F(MainFormDialogsTest, TheCopyDialogGetsTheListedRowsAndLeavesTheListAsItWas)
{
    // Two files are called a.jpg but differ in size and colour, so their bytes reveal which one
    // was copied.
    const std::string x = temp.MakeFolder("X");
    const std::string y = temp.MakeFolder("Y");
    const std::string out = temp.MakeFolder("out");
    test::WriteJpeg(x + "/a.jpg", 4, 2, QColor(200, 0, 0));
    test::WriteJpeg(y + "/b.jpg", 6, 3, QColor(0, 200, 0));
    test::WriteJpeg(y + "/a.jpg", 8, 4, QColor(0, 0, 200));

    // An empty list: a blank row, no picture.
    RunFrom<TCopyForm>(Controls(form).CopyBtn, [&](TCopyForm& dialog) {
        EXPECT_EQ(dialog.FileList->count(), 0);
        dialog.DirTXT->setText(QString::fromStdString(out));
        dialog.CopyBtn->click();
        // The progress bar's maximum is one more than the number of rows: the blank row of an
        // empty list gives 2, and the three files below give 4.
        EXPECT_EQ(dialog.PB->maximum(), 2);
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_TRUE(FolderNames(out).empty());

    ASSERT_TRUE(form->AddToSelection("a.jpg", 1024, x));
    ASSERT_TRUE(form->AddToSelection("b.jpg", 1024, y));
    // Same name as the first entry but another folder, so it has to be accepted as a separate
    // picture.
    ASSERT_TRUE(form->AddToSelection("a.jpg", 1024, y));
    RunFrom<TCopyForm>(Controls(form).CopyBtn, [&](TCopyForm& dialog) {
        ASSERT_EQ(dialog.FileList->count(), 3);
        EXPECT_EQ(dialog.FileList->item(1)->text(), "b.jpg");
        dialog.DirTXT->setText(QString::fromStdString(out));
        dialog.CopyBtn->click();
        EXPECT_EQ(dialog.PB->maximum(), 4);
        EXPECT_EQ(dialog.PB->value(), 3);
        EXPECT_FALSE(dialog.isVisible());
    });
    // The number in front is the place in the list, and it keeps the two a.jpg files from
    // overwriting each other.
    EXPECT_EQ(FolderNames(out), (std::set<std::string> { "0001_a.jpg", "0002_b.jpg", "0003_a.jpg" }));
    EXPECT_EQ(ReadFile(out + "/0003_a.jpg"), ReadFile(y + "/a.jpg"));
    // One message per run: index 0 belongs to the empty list and index 1 to the copy of three
    // files.
    ASSERT_EQ(messages.messages.size(), 2u);
    EXPECT_EQ(messages.messages[1].text, "複製完成！");
    EXPECT_EQ(Controls(form).SelectedGrid->RowCount(), 4) << "the selection is left as it was";
    // Cell takes column, then row. Row 0 is the header, so row 3 is the third picture, and column
    // 2 holds its folder.
    EXPECT_EQ(Controls(form).SelectedGrid->Cell(2, 3), QString::fromStdString(y));
}

} // namespace
} // namespace tavo
