/*
 * Tests the list of selected pictures, filled either directly through AddToSelection or by clicks
 * scripted into the picture page. A test writes its pictures first and then calls Start, which
 * opens the window on that folder and waits for the page. Row 0 of the grid holds the headings, so
 * n files take n + 1 rows, but an empty list keeps one blank row and so also has 2. Page clicks
 * take effect later, which is why they go through ClickAndSettle.
 */
#include "windows/MainFormUnit.h"

#include "core/base/FileText.h"
#include "support/MessageRecorder.h"
#include "support/TestFiles.h"
#include "support/TestJpeg.h"
#include "support/Wait.h"

#include <QScrollArea>
#include <QWebEnginePage>
#include <gtest/gtest.h>
#include <unistd.h>

namespace tavo {
namespace {

using test::RunJs;
using test::WaitFor;

class SelectionPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = temp.MakeFolder("photos");
        temp.WriteFile("TAVOPhoto.ini", "[General]\nDefault_Path=" + folder + "\n");
    }

    void Start()
    {
        // Stays in force until the window is made and its first page has loaded.
        ScopedSettingsFile settings(temp.Path() + "/TAVOPhoto.ini");
        form = TMainForm::Create();
        form->resize(1000, 700);
        form->show();
        WaitForPage();
    }

    void WaitForPage()
    {
        ASSERT_TRUE(WaitFor([&] { return !form->IconView->Loading(); }));
    }

    QVariant Js(const QString& script) { return RunJs(form->IconView->Page(), script); }

    // Clicks a box or a link of the page and waits for its command to be done.
    void ClickAndSettle(const QString& script)
    {
        // Has to be taken before the script runs, or a quick change would already be in it and the
        // wait would see no difference.
        const QString before = Snapshot();
        Js(script);
        // The outcome is not checked here: a click without effect uses up the time limit, and the
        // expectations after the call decide.
        WaitFor([&] { return Snapshot() != before; }, 5000);
    }

    // Joins the visible state a page command can change. The message count matters for a refused
    // tick, which leaves the list as it was and only takes the count from 0 to 1.
    QString Snapshot() const
    {
        QString text = form->FileDescript->text() + QString::number(form->SelectedGrid->RowCount())
            + form->SelectedTotalFiles->text() + QString::number(messages.messages.size());
        for (int row = 1; row < form->SelectedGrid->RowCount(); ++row)
            text += form->SelectedGrid->Cell(0, row);
        return text;
    }

    test::MessageRecorder messages;
    test::TempFolder temp;
    std::string folder;
    // Declared last, so the window is destroyed first, while the recorder and the folder still
    // exist.
    std::unique_ptr<TMainForm> form;
};

TEST_F(SelectionPageTest, StartsEmptyAndClearAndRemoveKeepItConsistent)
{
    for (const char* name : { "a.jpg", "b.jpg", "c.jpg" })
        test::WriteJpeg(folder + "/" + name, 40, 30);
    Start();
    StringGrid& grid = *form->SelectedGrid;
    EXPECT_EQ(grid.RowCount(), 2);
    // The headings read file name, size and folder path.
    EXPECT_EQ(grid.Cell(0, 0), QString::fromUtf8("檔案名稱"));
    EXPECT_EQ(grid.Cell(1, 0), QString::fromUtf8("大小"));
    EXPECT_EQ(grid.Cell(2, 0), QString::fromUtf8("所在路徑"));
    EXPECT_TRUE(grid.Cell(0, 1).isEmpty());
    EXPECT_EQ(form->SelectedTotalFiles->text(), QString::fromUtf8("現選取了 0 個檔案"));
    EXPECT_EQ(form->SelectedTotalSizes->text(), QString::fromUtf8("大小： 0.0Mb"));
    // 0 means that no row has been chosen yet; after Clear the number is 1, the blank row.
    EXPECT_EQ(form->SelectedRowNumber(), 0);

    // Remove before any row was chosen changes nothing.
    form->AddToSelection("a.jpg", "1.0kb", folder);
    form->RemoveBtn->click();
    EXPECT_EQ(grid.Cell(0, 1), "a.jpg");

    form->AddToSelection("b.jpg", "1.0kb", folder);
    form->AddToSelection("c.jpg", "1.0kb", folder);
    EXPECT_EQ(form->SelectedTotalFiles->text(), QString::fromUtf8("現選取了 3 個檔案"));
    // With three files the rows are 1 to 3, so this is c.jpg, the last one.
    grid.SetRow(3);
    EXPECT_EQ(form->SelectedRowNumber(), 3);
    EXPECT_EQ(form->SelectedView->Picture().size(), QSize(40, 30));

    // Removing the current last row: the grid moves up and the preview follows.
    form->RemoveBtn->click();
    EXPECT_EQ(grid.RowCount(), 3);
    // Row 3 is gone, so the current row drops to 2, which is b.jpg.
    EXPECT_EQ(form->SelectedRowNumber(), 2);
    EXPECT_EQ(form->SelectedTotalFiles->text(), QString::fromUtf8("現選取了 2 個檔案"));

    form->ClearBtn->click();
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(form->SelectedRowNumber(), 1);
    EXPECT_TRUE(form->SelectedView->Picture().isNull());
    EXPECT_EQ(form->SelectedTotalFiles->text(), QString::fromUtf8("現選取了 0 個檔案"));
    EXPECT_EQ(grid.Cell(0, 0), QString::fromUtf8("檔案名稱"));
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(SelectionPageTest, ChoosingTheRowOfADeletedFileReportsItAndKeepsTheRow)
{
    test::WriteJpeg(folder + "/a.jpg", 40, 30);
    test::WriteJpeg(folder + "/b.jpg", 20, 10);
    Start();
    form->AddToSelection("a.jpg", "1.0kb", folder);
    form->AddToSelection("b.jpg", "1.0kb", folder);
    // Chosen first so that a picture is on show and the later move to row 1 is a real change of
    // row.
    form->SelectedGrid->SetRow(2);
    ASSERT_EQ(form->SelectedView->Picture().size(), QSize(20, 10));
    // Deleted only after it was listed, so the row now points to a missing file.
    unlink((folder + "/a.jpg").c_str());
    form->SelectedGrid->SetRow(1);
    EXPECT_EQ(form->SelectedRowNumber(), 1);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, DecodeFileBytes("Cannot open file " + folder + "/a.jpg."));
    // The failed load leaves the previous picture, b.jpg with 20x10, in the preview.
    EXPECT_EQ(form->SelectedView->Picture().size(), QSize(20, 10));
    // Counting again must not drop the row whose file is gone.
    form->UpdateSelectionTotals();
    EXPECT_EQ(form->SelectedTotalFiles->text(), QString::fromUtf8("現選取了 2 個檔案"));
}

TEST_F(SelectionPageTest, ThePageViewsAndTicksPicturesIntoTheList)
{
    test::WriteJpeg(folder + "/one.jpg", 64, 48);
    test::WriteJpeg(folder + "/two.jpg", 30, 60);
    test::WriteJpeg(folder + "/three.jpg", 12, 12);
    Start();

    // Names are in name order: one, three, two.
    ClickAndSettle("document.links[0].click()");
    EXPECT_EQ(form->TabSet1->TabIndex(), 1);
    EXPECT_EQ(form->FileDescript->text(), DecodeFileBytes(folder + "/one.jpg"));
    EXPECT_EQ(form->PicView->Picture().size(), QSize(64, 48));
    EXPECT_TRUE(form->PicView->Stretch());

    // Viewing switched to tab 1; the boxes are ticked from the page's own tab.
    form->TabSet1->SetTabIndex(0);
    ClickAndSettle("document.TestForm.ChkBox[0].click()");
    // Box 2 is two.jpg, as box 1 belongs to three.jpg.
    ClickAndSettle("document.TestForm.ChkBox[2].click()");
    EXPECT_EQ(form->TabSet1->TabIndex(), 0);
    StringGrid& grid = *form->SelectedGrid;
    ASSERT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(grid.Cell(0, 1), "one.jpg");
    EXPECT_EQ(grid.Cell(0, 2), "two.jpg");
    EXPECT_EQ(grid.Cell(2, 2), DecodeFileBytes(folder));
    EXPECT_EQ(form->SelectedTotalFiles->text(), QString::fromUtf8("現選取了 2 個檔案"));

    // A second click clears the box, which takes one.jpg out and moves two.jpg up to row 1.
    ClickAndSettle("document.TestForm.ChkBox[0].click()");
    ASSERT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.Cell(0, 1), "two.jpg");

    // A new page starts with clear boxes: ticking a listed picture is refused.
    form->DirectoryListBox1->Update();
    // Without this wait the script could still reach the old page, where the box of two.jpg is
    // ticked and a click would remove it.
    WaitForPage();
    ClickAndSettle("document.TestForm.ChkBox[2].click()");
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, QString::fromUtf8("所選項目已經在選取列表中。"));
    EXPECT_EQ(grid.RowCount(), 2);
}

TEST_F(SelectionPageTest, HostileNamesRoundTripIntoTheListAndThePreview)
{
    // Covers quotes, markup, an escape-like %20 that must stay as it is, a double space, bytes
    // that are not UTF-8, and an accented letter.
    const std::vector<std::string> names = { "it's \"odd\" <b>.jpg", "100% a%20b.jpg", "Family  (2019).jpg",
        "\xff\xfe bytes.jpg", "caf\xc3\xa9 view true.jpg" };
    // The width marks the file: the name at index 3 gets a picture 13 wide, so the preview shows
    // which file was really opened.
    for (std::size_t i = 0; i < names.size(); ++i)
        test::WriteJpeg(folder + "/" + names[i], 10 + int(i), 8);
    Start();
    const int boxes = Js("document.TestForm.ChkBox.length").toInt();
    ASSERT_EQ(boxes, int(names.size()));
    for (int i = 0; i < boxes; ++i)
        ClickAndSettle(QString("document.TestForm.ChkBox[%1].click()").arg(i));
    StringGrid& grid = *form->SelectedGrid;
    ASSERT_EQ(grid.RowCount(), int(names.size()) + 1);
    EXPECT_TRUE(messages.messages.empty());
    // From the bottom up: the grid reports only a change of its current row.
    for (int row = grid.RowCount() - 1; row >= 1; --row) {
        // The cell's text must turn back into the exact bytes of the file name. The grid follows
        // the page's order, so the index is looked up by name.
        const std::string name = EncodeFileBytes(grid.Cell(0, row));
        const auto it = std::find(names.begin(), names.end(), name);
        ASSERT_NE(it, names.end()) << name;
        grid.SetRow(row);
        EXPECT_EQ(form->SelectedView->Picture().width(), 10 + int(it - names.begin())) << name;
    }
    EXPECT_TRUE(messages.messages.empty());
}

} // namespace
} // namespace tavo
