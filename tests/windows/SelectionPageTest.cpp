#include "windows/MainFormUnit.h"

#include "core/base/FileText.h"
#include "core/files/FolderEntries.h"
#include "core/page/PictureAddress.h"
#include "support/MainFormControls.h"
#include "support/MainFormFixture.h"
#include "support/MessageRecorder.h"
#include "support/TestFiles.h"
#include "support/TestJpeg.h"
#include "support/Wait.h"
#include "windows/CopyFormUnit.h"

#include <QScrollArea>
#include <QSignalSpy>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <set>
#include <unistd.h>

namespace tavo {
namespace {

using test::Controls;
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
        ScopedSettingsFile settings(temp.Path() + "/TAVOPhoto.ini");
        form = TMainForm::Create();
        form->resize(1000, 700);
        form->show();
        WaitForPage();
    }

    void WaitForPage()
    {
        ASSERT_TRUE(WaitFor([&] { return !Controls(form).IconView->Loading(); }));
    }

    QVariant Js(const QString& script) { return RunJs(Controls(form).IconView->Page(), script); }

    // Clicks a box or a link of the page and waits for its command to be done.
    void ClickAndSettle(const QString& script)
    {
        const QString before = Snapshot();
        Js(script);
        ASSERT_TRUE(WaitFor([&] { return Snapshot() != before; })) << script.toStdString();
    }

    // The boxes' states in page order, "1" for ticked.
    QString Ticks()
    {
        return Js("Array.from(document.getElementsByName('ChkBox')).map(b => b.checked ? '1' : '0').join('')")
            .toString();
    }

    // The states the boxes show when these names are listed.
    QString Expected(const std::vector<std::string>& listed)
    {
        QString ticks;
        const int boxes = Js("document.getElementsByName('ChkBox').length").toInt();
        for (int box = 0; box < boxes; ++box) {
            const QString name = Js(QString("document.images[%1].getAttribute('data-address')").arg(box)).toString();
            bool ticked = false;
            for (const std::string& one : listed)
                ticked = ticked || name == QString::fromStdString(PictureAddress(JoinPath(folder, one)));
            ticks += ticked ? '1' : '0';
        }
        return ticks;
    }

    // A script giving the index of the box of a picture of the folder.
    QString BoxOf(const std::string& name)
    {
        return QString("Array.from(document.images).findIndex(i => i.getAttribute('data-address') == '%1')")
            .arg(QString::fromStdString(PictureAddress(JoinPath(folder, name))));
    }

    QString Snapshot() const
    {
        QString text = Controls(form).FileDescript->text() + QString::number(Controls(form).SelectedGrid->RowCount())
            + Controls(form).SelectedTotalFiles->text() + QString::number(messages.messages.size());
        for (int row = 1; row < Controls(form).SelectedGrid->RowCount(); ++row)
            text += Controls(form).SelectedGrid->Cell(0, row);
        return text;
    }

    test::MessageRecorder messages;
    test::TempFolder temp;
    std::string folder;
    std::unique_ptr<TMainForm> form;
};

TEST_F(SelectionPageTest, StartsEmptyAndClearAndRemoveKeepItConsistent)
{
    for (const char* name : { "a.jpg", "b.jpg", "c.jpg" })
        test::WriteJpeg(folder + "/" + name, 40, 30);
    Start();
    StringGrid& grid = *Controls(form).SelectedGrid;
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.Cell(0, 0), QString::fromUtf8("檔案名稱"));
    EXPECT_EQ(grid.Cell(1, 0), QString::fromUtf8("大小"));
    EXPECT_EQ(grid.Cell(2, 0), QString::fromUtf8("所在路徑"));
    EXPECT_TRUE(grid.Cell(0, 1).isEmpty());
    EXPECT_EQ(Controls(form).SelectedTotalFiles->text(), QString::fromUtf8("現選取了 0 個檔案"));
    EXPECT_EQ(Controls(form).SelectedTotalSizes->text(), QString::fromUtf8("大小： 0.0Mb"));
    EXPECT_EQ(form->SelectedRowNumber(), 0);

    // Remove before any row was chosen changes nothing.
    form->AddToSelection("a.jpg", 1024, folder);
    Controls(form).RemoveBtn->click();
    EXPECT_EQ(grid.Cell(0, 1), "a.jpg");

    form->AddToSelection("b.jpg", 1024, folder);
    form->AddToSelection("c.jpg", 1024, folder);
    EXPECT_EQ(Controls(form).SelectedTotalFiles->text(), QString::fromUtf8("現選取了 3 個檔案"));
    grid.SetRow(3);
    EXPECT_EQ(form->SelectedRowNumber(), 3);
    ASSERT_TRUE(test::WaitForPictures(*form));
    EXPECT_EQ(Controls(form).SelectedView->Picture().size(), QSize(40, 30));

    // Removing the current last row: the grid moves up and the preview follows.
    Controls(form).RemoveBtn->click();
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(form->SelectedRowNumber(), 2);
    EXPECT_EQ(Controls(form).SelectedTotalFiles->text(), QString::fromUtf8("現選取了 2 個檔案"));

    Controls(form).ClearBtn->click();
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(form->SelectedRowNumber(), 1);
    EXPECT_TRUE(Controls(form).SelectedView->Picture().isNull());
    EXPECT_EQ(Controls(form).SelectedTotalFiles->text(), QString::fromUtf8("現選取了 0 個檔案"));
    EXPECT_EQ(grid.Cell(0, 0), QString::fromUtf8("檔案名稱"));
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(SelectionPageTest, ChoosingTheRowOfADeletedFileReportsItAndKeepsTheRow)
{
    test::WriteJpeg(folder + "/a.jpg", 40, 30);
    test::WriteJpeg(folder + "/b.jpg", 20, 10);
    Start();
    form->AddToSelection("a.jpg", 1024, folder);
    form->AddToSelection("b.jpg", 1024, folder);
    Controls(form).SelectedGrid->SetRow(2);
    ASSERT_TRUE(test::WaitForPictures(*form));
    ASSERT_EQ(Controls(form).SelectedView->Picture().size(), QSize(20, 10));
    unlink((folder + "/a.jpg").c_str());
    Controls(form).SelectedGrid->SetRow(1);
    EXPECT_EQ(form->SelectedRowNumber(), 1);
    ASSERT_TRUE(test::WaitForPictures(*form));
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, DecodeFileBytes("Cannot open file " + folder + "/a.jpg."));
    EXPECT_EQ(Controls(form).SelectedView->Picture().size(), QSize(20, 10));
    form->UpdateSelectionTotals();
    EXPECT_EQ(Controls(form).SelectedTotalFiles->text(), QString::fromUtf8("現選取了 2 個檔案"));
}

TEST_F(SelectionPageTest, ThePageViewsAndTicksPicturesIntoTheList)
{
    test::WriteJpeg(folder + "/one.jpg", 64, 48);
    test::WriteJpeg(folder + "/two.jpg", 30, 60);
    test::WriteJpeg(folder + "/three.jpg", 12, 12);
    Start();

    // Names are in name order: one, three, two.
    ClickAndSettle("document.links[0].click()");
    EXPECT_EQ(Controls(form).TabSet1->TabIndex(), 1);
    EXPECT_EQ(Controls(form).FileDescript->text(), DecodeFileBytes(folder + "/one.jpg"));
    EXPECT_EQ(Controls(form).PicView->Picture().size(), QSize(64, 48));
    EXPECT_TRUE(Controls(form).PicView->Stretch());

    Controls(form).TabSet1->SetTabIndex(0);
    ClickAndSettle("document.TestForm.ChkBox[0].click()");
    ClickAndSettle("document.TestForm.ChkBox[2].click()");
    EXPECT_EQ(Controls(form).TabSet1->TabIndex(), 0);
    StringGrid& grid = *Controls(form).SelectedGrid;
    ASSERT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(grid.Cell(0, 1), "one.jpg");
    EXPECT_EQ(grid.Cell(0, 2), "two.jpg");
    EXPECT_EQ(grid.Cell(2, 2), DecodeFileBytes(folder));
    EXPECT_EQ(Controls(form).SelectedTotalFiles->text(), QString::fromUtf8("現選取了 2 個檔案"));

    ClickAndSettle("document.TestForm.ChkBox[0].click()");
    ASSERT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.Cell(0, 1), "two.jpg");

    // A new page shows the listed picture's box ticked: a click clears it
    // and removes the row, a second one lists it again.
    Controls(form).DirectoryListBox1->Update();
    WaitForPage();
    ASSERT_TRUE(WaitFor([&] { return Ticks() == "001"; })) << Ticks().toStdString();
    ClickAndSettle("document.TestForm.ChkBox[2].click()");
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_TRUE(grid.Cell(0, 1).isEmpty());
    EXPECT_EQ(Ticks(), "000");
    ClickAndSettle("document.TestForm.ChkBox[2].click()");
    EXPECT_EQ(grid.Cell(0, 1), "two.jpg");
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(SelectionPageTest, ListedPicturesShowTickedAndRaiseNoCommand)
{
    // Names a box could be mistaken by: quotes, markup, spaces, percent
    // escapes, bytes that are not UTF-8, and the same name in another case.
    const std::vector<std::string> names = { "it's \"odd\" <b>.jpg", "100% a%20b.jpg", "Family  (2019).jpg",
        "\xff\xfe bytes.jpg", "plain.jpg", "PLAIN2.jpg" };
    for (const std::string& name : names)
        test::WriteJpeg(folder + "/" + name, 10, 8);
    const std::string other = temp.MakeFolder("other");
    Start();
    int commands = 0;
    const WebView::BeforeNavigate handler = Controls(form).IconView->OnBeforeNavigate2;
    Controls(form).IconView->OnBeforeNavigate2 = [&](const std::string& url, bool& cancel) {
        ++commands;
        handler(url, cancel);
    };
    // Listed from this folder by their names, one in another case, and one
    // from another folder that shares a name with a picture here.
    for (const std::string& name : { names[0], names[3], std::string("plain2.JPG") })
        ASSERT_TRUE(form->AddToSelection(name, 1024, folder));
    ASSERT_TRUE(form->AddToSelection("100% a%20b.jpg", 1024, other));
    const QString listed = Expected({ names[0], names[3], names[5] });
    ASSERT_TRUE(WaitFor([&] { return Ticks() == listed; })) << Ticks().toStdString();

    // A rebuilt page, and the page brought back after its render process
    // died, show them again.
    for (const bool died : { false, true }) {
        SCOPED_TRACE(died ? "after the render process died" : "rebuilt");
        QSignalSpy finished(Controls(form).IconView, &WebView::LoadFinished);
        if (died) {
            ASSERT_EQ(kill(pid_t(Controls(form).IconView->Page()->renderProcessPid()), SIGKILL), 0);
            ASSERT_TRUE(WaitFor([&] { return !finished.isEmpty() && finished.last().first().toBool(); }, 60000));
        } else {
            Controls(form).DirectoryListBox1->Update();
            WaitForPage();
        }
        EXPECT_TRUE(WaitFor([&] { return Ticks() == listed; })) << Ticks().toStdString();
    }
    EXPECT_EQ(commands, 0);
    EXPECT_EQ(Controls(form).SelectedGrid->RowCount(), 5);
    EXPECT_TRUE(messages.messages.empty());

    // A ticked box cleared by a click removes its row; the list's own
    // buttons clear the boxes of what they remove.
    const int first = Js(BoxOf(names[3])).toInt();
    ClickAndSettle(QString("document.TestForm.ChkBox[%1].click()").arg(first));
    EXPECT_EQ(commands, 1);
    EXPECT_EQ(Controls(form).SelectedGrid->RowCount(), 4);
    EXPECT_TRUE(WaitFor([&] { return Ticks() == Expected({ names[0], names[5] }); })) << Ticks().toStdString();
    Controls(form).ClearBtn->click();
    EXPECT_TRUE(WaitFor([&] { return Ticks() == Expected({}); })) << Ticks().toStdString();
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(SelectionPageTest, APictureTheBigPageStillHoldsBackShowsItsTick)
{
    // A big page gives its pictures their addresses a few at a time: the last
    // one's box must show its tick before its picture has its address.
    const int pictures = 2000;
    char name[32];
    for (int i = 1; i <= pictures; ++i) {
        std::snprintf(name, sizeof name, "p%04d.jpg", i);
        test::WriteJpeg(folder + "/" + name, 10, 8);
    }
    const std::string small = temp.MakeFolder("small");
    test::WriteJpeg(small + "/one.jpg", 10, 8);
    temp.WriteFile("TAVOPhoto.ini", "[General]\nDefault_Path=" + small + "\n");
    Start();
    // The page notes, when the last picture gets its address, whether its box
    // showed its tick then: a look from here may come after both.
    QWebEngineScript watch;
    watch.setInjectionPoint(QWebEngineScript::DocumentCreation);
    watch.setWorldId(QWebEngineScript::MainWorld);
    watch.setSourceCode(QString(R"JS(
        new MutationObserver(function (changes) {
            var picture = document.images[%1];
            if (document.documentElement.dataset.tickedWhenAddressed !== undefined || !picture
                || changes.every(c => c.target !== picture) || picture.getAttribute('src').startsWith('data:image/gif'))
                return;
            var box = document.getElementsByName('ChkBox')[%1];
            document.documentElement.dataset.tickedWhenAddressed = String(!!box && box.checked);
        }).observe(document, { subtree: true, attributes: true, attributeFilter: ['src'] });
    )JS")
                            .arg(pictures - 1));
    Controls(form).IconView->Page()->scripts().insert(watch);
    ASSERT_TRUE(form->AddToSelection(name, 1024, folder));
    Controls(form).DirectoryListBox1->SetDirectory(folder);
    // Ticked while still held, seen at one look or noted by the page.
    const QString state
        = QString("(function () {"
                  "  var box = document.getElementsByName('ChkBox')[%1];"
                  "  var picture = document.images[%1];"
                  "  if (box && picture && box.checked && picture.getAttribute('src').startsWith('data:image/gif'))"
                  "    return 'true';"
                  "  return document.documentElement.dataset.tickedWhenAddressed || '';"
                  "})()")
              .arg(pictures - 1);
    QString seen;
    ASSERT_TRUE(WaitFor([&] { return !(seen = Js(state).toString()).isEmpty(); }, 120000));
    // Still held when its tick showed: the case this test is about.
    EXPECT_EQ(seen, "true");
    ASSERT_TRUE(WaitFor(
        [&] { return Js(QString("document.getElementsByName('ChkBox')[%1].checked").arg(pictures - 1)).toBool(); }));
    EXPECT_EQ(Js("document.querySelectorAll('input[name=ChkBox]:checked').length").toInt(), 1);
}

TEST_F(SelectionPageTest, HostileNamesRoundTripIntoTheListAndThePreview)
{
    const std::vector<std::string> names = { "it's \"odd\" <b>.jpg", "100% a%20b.jpg", "Family  (2019).jpg",
        "\xff\xfe bytes.jpg", "caf\xc3\xa9 view true.jpg" };
    for (std::size_t i = 0; i < names.size(); ++i)
        test::WriteJpeg(folder + "/" + names[i], 10 + int(i), 8);
    Start();
    const int boxes = Js("document.TestForm.ChkBox.length").toInt();
    ASSERT_EQ(boxes, int(names.size()));
    for (int i = 0; i < boxes; ++i)
        ClickAndSettle(QString("document.TestForm.ChkBox[%1].click()").arg(i));
    StringGrid& grid = *Controls(form).SelectedGrid;
    ASSERT_EQ(grid.RowCount(), int(names.size()) + 1);
    EXPECT_TRUE(messages.messages.empty());
    // From the bottom up: the grid reports only a change of its current row.
    for (int row = grid.RowCount() - 1; row >= 1; --row) {
        const std::string name = EncodeFileBytes(grid.Cell(0, row));
        const auto it = std::find(names.begin(), names.end(), name);
        ASSERT_NE(it, names.end()) << name;
        grid.SetRow(row);
        ASSERT_TRUE(test::WaitForPictures(*form));
        EXPECT_EQ(Controls(form).SelectedView->Picture().width(), 10 + int(it - names.begin())) << name;
    }
    EXPECT_TRUE(messages.messages.empty());
}

// Big5 names, which are no UTF-8, ticked on the page: the list keeps their
// bytes, and the copy dialog the window opens copies them under those bytes.
TEST_F(SelectionPageTest, BigFiveNamesTickedOnThePageAreListedAndCopiedAsTheirBytes)
{
    const std::set<std::string> names = { "\xac\xdb\xa4\xf9.jpg", "\xb3\x5c\xa4\x41 \xa5\x40.jpg" };
    for (const std::string& name : names)
        test::WriteJpeg(folder + "/" + name, 10, 8);
    const std::string out = temp.MakeFolder("out");
    Start();
    ClickAndSettle("document.TestForm.ChkBox[0].click()");
    ClickAndSettle("document.TestForm.ChkBox[1].click()");
    const SelectionList& list = form->SelectedPictures();
    ASSERT_EQ(list.Count(), 2);
    std::set<std::string> listed;
    std::set<std::string> copies;
    for (int row = 1; row <= list.Count(); ++row) {
        listed.insert(list.At(row).name);
        EXPECT_EQ(list.At(row).folder, folder);
        EXPECT_EQ(EncodeFileBytes(Controls(form).SelectedGrid->Cell(0, row)), list.At(row).name);
        copies.insert("000" + std::to_string(row) + "_" + list.At(row).name);
    }
    EXPECT_EQ(listed, names);

    TCopyForm copy(list.Rows(), form.get());
    copy.DirTXT->setText(QString::fromStdString(out));
    copy.CopyBtn->click();
    EXPECT_EQ(copy.MsgBox->toPlainText(), "");
    EXPECT_EQ(test::FolderNames(out), copies);
    EXPECT_EQ(test::ReadFile(out + "/0001_" + list.At(1).name), test::ReadFile(list.Path(1)));
}

} // namespace
} // namespace tavo
