/*
 * Checks the main window itself: which controls it holds and under what parents, how its buttons
 * look, how it starts, and how tabs, volumes and splitters act on the panels. Cases that can live
 * with a window used before them take the shared one through MainFormTest. Those that examine the
 * start or replace the volumes get a new window from NewMainFormTest, along with a recorder for
 * messages and a settings file in an empty folder. The cases act on the real controls, by mouse or
 * by setter, and then read the state of the others.
 */
#include "windows/MainFormUnit.h"

#include "support/MainFormControls.h"
#include "support/MainFormFixture.h"
#include "support/MessageRecorder.h"
#include "support/TestFiles.h"
#include "support/Wait.h"

#include <QDir>
#include <QProgressBar>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <QWebEnginePage>
#include <gtest/gtest.h>

namespace tavo {
namespace {

using test::Controls;
using test::RunJs;
using test::WaitFor;

// The cases that only look at the window or change what the next case gets
// back share one window.
class MainFormTest : public test::SharedMainFormTest {
protected:
    // Borrowed from the shared fixture, which keeps ownership; a case must not delete it or leave
    // its own objects connected to it.
    TMainForm* form = &Form();
};

// The cases that check the start, or leave the volumes changed, each make a
// window of their own.
class NewMainFormTest : public ::testing::Test {
protected:
    // No folder is passed and no settings file exists yet, so the form starts as it would on a
    // first run.
    void SetUp() override
    {
        form = TMainForm::Create();
        ASSERT_TRUE(form);
    }
    // Runs a script in the thumbnail page and hands back its result. The page loads on its own
    // time, so callers poll this instead of asking once.
    QVariant Js(const QString& script) { return RunJs(Controls(form).IconView->Page(), script); }

    // Declared so that the form goes first on destruction, and so that settingsFolder exists when
    // settingsFile asks for its path.
    test::MessageRecorder messages;
    test::TempFolder settingsFolder;
    ScopedSettingsFile settingsFile { settingsFolder.Path() + "/TAVOPhoto.ini" };
    std::unique_ptr<TMainForm> form;
};

// Pins down the tree of named controls. Renaming a control, changing its class or moving it under
// another panel fails here with the name of the control.
TEST_F(MainFormTest, HoldsEveryControlWithItsKindAndParent)
{
    struct Control {
        const char* name;
        const char* kind;
        const char* parent; // the nearest named ancestor that the form designs
    };
    const Control controls[] = {
        { "Splitter1", "QSplitter", "MainForm" },
        { "Panel1", "QFrame", "Splitter1" },
        { "Panel2", "QFrame", "Panel1" },
        { "Image1", "tavo::ImageControl", "Panel2" },
        { "DriveComboBox1", "tavo::DriveComboBox", "Panel2" },
        { "SetupBtn", "QToolButton", "Panel2" },
        { "DirectoryListBox1", "tavo::DirectoryListBox", "Panel1" },
        { "Panel3", "QFrame", "Splitter1" },
        { "Notebook1", "QStackedWidget", "Panel3" },
        { "IconView", "tavo::WebView", "SmallIcon" },
        { "Panel4", "QFrame", "ShowPic" },
        { "PVOpenAppBtn", "QToolButton", "Panel4" },
        { "PVFitSizeBtn", "QToolButton", "Panel4" },
        { "PVFullSizeBtn", "QToolButton", "Panel4" },
        { "PVP90Btn", "QToolButton", "Panel4" },
        { "PVN90Btn", "QToolButton", "Panel4" },
        { "FileDescript", "QLabel", "Panel4" },
        { "PicViewScroll", "QScrollArea", "ShowPic" },
        { "PicView", "tavo::ImageControl", "PicViewScroll" },
        { "Splitter2", "QSplitter", "SelectedFileView" },
        { "Panel7", "QFrame", "Splitter2" },
        { "Panel8", "QFrame", "Panel7" },
        { "CopyBtn", "QToolButton", "Panel8" },
        { "RemoveBtn", "QToolButton", "Panel8" },
        { "ClearBtn", "QToolButton", "Panel8" },
        { "SelectedTotalFiles", "QLabel", "Panel8" },
        { "SelectedTotalSizes", "QLabel", "Panel8" },
        { "SelectedGrid", "tavo::StringGrid", "Panel7" },
        { "Panel9", "QFrame", "Splitter2" },
        { "Panel6", "QFrame", "Panel9" },
        { "SVOpenAppBtn", "QToolButton", "Panel6" },
        { "SVFitSizeBtn", "QToolButton", "Panel6" },
        { "SVFullSizeBtn", "QToolButton", "Panel6" },
        { "SVP90Btn", "QToolButton", "Panel6" },
        { "SVN90Btn", "QToolButton", "Panel6" },
        { "SelectedViewScroll", "QScrollArea", "Panel9" },
        { "SelectedView", "tavo::ImageControl", "SelectedViewScroll" },
        { "Panel5", "QFrame", "Panel3" },
        { "TabSet1", "tavo::TabSet", "Panel5" },
        { "PB", "QProgressBar", "Panel5" },
    };
    // Makes adding or dropping a row a deliberate act, because the loop alone would not notice a
    // line lost from the table.
    EXPECT_EQ(std::size(controls), 40u);
    for (const Control& c : controls) {
        const auto* widget = form->findChild<QWidget*>(QString::fromLatin1(c.name));
        ASSERT_NE(widget, nullptr) << c.name;
        // The meta-object reports the exact class with its namespace, so a plain QLabel in place
        // of tavo::ImageControl fails, and so does a subclass that declares Q_OBJECT itself.
        EXPECT_STREQ(widget->metaObject()->className(), c.kind) << c.name;
        const QWidget* ancestor = widget->parentWidget();
        // Qt puts helpers of its own between designed widgets. PicView, for one, sits in the
        // viewport "qt_scrollarea_viewport", and the walk goes on up to PicViewScroll. An ancestor
        // with an empty name stops the walk and fails the comparison.
        while (ancestor && ancestor->objectName().startsWith(QLatin1String("qt_")))
            ancestor = ancestor->parentWidget();
        ASSERT_NE(ancestor, nullptr) << c.name;
        EXPECT_EQ(ancestor->objectName().toStdString(), c.parent) << c.name;
    }
}

// The two toolbars are listed in pairs, PV for one and SV for the other, because both must offer
// the same hints and captions.
TEST_F(MainFormTest, ButtonsCarryTheirHintsCaptionsAndGlyphs)
{
    struct Button {
        QToolButton* button;
        const char* hint; // with the keys that do the same
        const char* caption; // "" for a glyph button
    };
    const Button buttons[] = {
        { Controls(form).PVOpenAppBtn, "檔案編輯", "" },
        { Controls(form).SVOpenAppBtn, "檔案編輯", "" },
        { Controls(form).PVFitSizeBtn, "放大至可顯示範圍 (F, 0)", "Fit" },
        { Controls(form).SVFitSizeBtn, "放大至可顯示範圍 (F, 0)", "Fit" },
        { Controls(form).PVFullSizeBtn, "以 1 比 1 的方法顯示 (1)", "1:1" },
        { Controls(form).SVFullSizeBtn, "以 1 比 1 的方法顯示 (1)", "1:1" },
        { Controls(form).PVP90Btn, "以逆時針方向將照片旋轉 90° ([)", "" },
        { Controls(form).SVP90Btn, "以逆時針方向將照片旋轉 90° ([)", "" },
        { Controls(form).PVN90Btn, "以順時針方向將照片旋轉 90° (])", "" },
        { Controls(form).SVN90Btn, "以順時針方向將照片旋轉 90° (])", "" },
        { Controls(form).CopyBtn, "複製目前選取列表中的所有檔案", "" },
        { Controls(form).RemoveBtn, "從選取列表中，刪除目前項目，檔案並不影響", "" },
        { Controls(form).ClearBtn, "消除選取列表的內容", "" },
        { Controls(form).SetupBtn, "照片瀏覽器設定", "" },
    };
    for (const Button& b : buttons) {
        const QString name = b.button->objectName();
        EXPECT_EQ(b.button->toolTip(), QString::fromUtf8(b.hint)) << name.toStdString();
        EXPECT_EQ(b.button->text(), QString::fromUtf8(b.caption)) << name.toStdString();
        // A button shows either a caption or a glyph: with "Fit" the icon must be null, with "" it
        // must exist.
        EXPECT_EQ(b.button->icon().isNull(), *b.caption != '\0') << name.toStdString();
        EXPECT_EQ(b.button->size(), QSize(20, 20)) << name.toStdString();
    }
    // The two toolbars are the same five buttons at the same places.
    const int left[] = { 2, 24, 43, 63, 83 };
    const QToolButton* picture[] = { Controls(form).PVOpenAppBtn, Controls(form).PVFitSizeBtn,
        Controls(form).PVFullSizeBtn, Controls(form).PVP90Btn, Controls(form).PVN90Btn };
    const QToolButton* selected[] = { Controls(form).SVOpenAppBtn, Controls(form).SVFitSizeBtn,
        Controls(form).SVFullSizeBtn, Controls(form).SVP90Btn, Controls(form).SVN90Btn };
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(picture[i]->pos(), QPoint(left[i], 0));
        EXPECT_EQ(selected[i]->pos(), QPoint(left[i], 0));
    }
}

TEST_F(NewMainFormTest, OpensMaximisedWithItsCaptionAndRestoresToTheDesignedBounds)
{
    EXPECT_EQ(form->windowTitle(), QString::fromUtf8("TAVO Photo Viewer  數碼照片瀏覽器 - 發放日期： 2003/10/13"));
    EXPECT_TRUE(form->windowState() & Qt::WindowMaximized);
    // Leaving the maximised state brings out the normal bounds that the form was given when it was
    // created.
    form->setWindowState(Qt::WindowNoState);
    // Where the screen lets them stand: it is narrower than they reach.
    EXPECT_EQ(form->size(), QSize(767, 576));
    // The top edge is checked exactly but the left one is not, since the window may be shifted
    // sideways to fit the screen; the next line checks that it does fit.
    EXPECT_EQ(form->geometry().top(), 107);
    EXPECT_TRUE(form->screen()->availableGeometry().contains(form->frameGeometry()));
}

TEST_F(NewMainFormTest, StartsOnTabZeroWithTheCurrentFoldersPage)
{
    EXPECT_EQ(Controls(form).TabSet1->TabIndex(), 0);
    EXPECT_EQ(Controls(form).Notebook1->currentIndex(), 0);
    EXPECT_EQ(Controls(form).TabSet1->Tabs(), QStringList({ "縮圖瀏覽", "個別瀏覽", "已選取照片" }));
    // The page has to exist as soon as Create returns, although its content can still be loading.
    EXPECT_TRUE(Controls(form).IconView->HasDocument());
    const QString head = QString::fromUtf8("現在瀏覽目錄：") + QDir::currentPath();
    // Polls until the heading names the current folder. Asked just once, the script could run
    // before the page is ready and find no heading.
    ASSERT_TRUE(WaitFor([&] { return Js("document.getElementById('HeadLine').textContent").toString() == head; }));
    EXPECT_TRUE(messages.messages.empty());
}

// The first count depends on the shared window not standing on tab 2 already, because a click on
// the selected tab is expected to report no change.
TEST_F(MainFormTest, TabsSwitchThePagesAndTheSelectedTabChangesNothing)
{
    // Showing the window lays it out, which the tab rectangles and the mouse clicks below depend
    // on.
    form->show();
    // Every tab fits the tab set and shows.
    ASSERT_EQ(Controls(form).TabSet1->height(), 17);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Controls(form).TabSet1->rect().contains(Controls(form).TabSet1->tabRect(i))) << i;
    int changes = 0;
    // The window outlives the case: so must not the count's connection.
    QObject counting;
    // Counts the changes and leaves the bool untouched, so the switch itself goes ahead.
    QObject::connect(Controls(form).TabSet1, &TabSet::Change, &counting, [&](int, bool&) { ++changes; });

    QTest::mouseClick(Controls(form).TabSet1, Qt::LeftButton, {}, Controls(form).TabSet1->tabRect(2).center());
    EXPECT_EQ(Controls(form).TabSet1->TabIndex(), 2);
    EXPECT_EQ(Controls(form).Notebook1->currentIndex(), 2);
    EXPECT_EQ(changes, 1);

    // Clicks the tab that is now selected: the count has to stay at 1.
    QTest::mouseClick(Controls(form).TabSet1, Qt::LeftButton, {}, Controls(form).TabSet1->tabRect(2).center());
    EXPECT_EQ(changes, 1);

    // Setting the index from code must do what a click does, moving the page and reporting one
    // more change.
    Controls(form).TabSet1->SetTabIndex(1);
    EXPECT_EQ(Controls(form).Notebook1->currentIndex(), 1);
    EXPECT_EQ(changes, 2);
}

TEST_F(NewMainFormTest, ChoosingAVolumeMovesTheFolderListAndAFailureIsReported)
{
    // Ordinary folders play the part of volumes, so the case needs no real drives and can take one
    // away later.
    test::TempFolder root;
    const std::string volumeA = root.MakeFolder("a");
    const std::string volumeB = root.MakeFolder("b");
    const std::string deep = root.MakeFolder("a/photos");
    const std::vector<std::string> volumes = { "/", volumeA, volumeB };
    // The drive box and the folder list keep separate lists of volumes and must be given the same
    // one, or a drive chosen in the first could be unknown to the second.
    Controls(form).DriveComboBox1->SetVolumes(volumes);
    Controls(form).DirectoryListBox1->SetVolumes(volumes);

    Controls(form).DriveComboBox1->SetDrive(volumeA);
    EXPECT_EQ(Controls(form).DirectoryListBox1->Directory(), volumeA);
    // Goes deeper into volume a, so that coming back to it can be told from starting afresh: the
    // return below must land in a/photos and not in a.
    Controls(form).DirectoryListBox1->SetDirectory(deep);
    Controls(form).DriveComboBox1->SetDrive(volumeB);
    EXPECT_EQ(Controls(form).DirectoryListBox1->Directory(), volumeB);
    Controls(form).DriveComboBox1->SetDrive(volumeA);
    EXPECT_EQ(Controls(form).DirectoryListBox1->Directory(), deep);
    EXPECT_TRUE(messages.messages.empty());

    // A volume that cannot be read: reported, the folder list keeps its folder.
    rmdir(volumeB.c_str());
    // The folder was deleted just before. The drive box still moves to b while the folder list
    // stays in a/photos, so after a failure the two are allowed to disagree.
    Controls(form).DriveComboBox1->SetDrive(volumeB);
    EXPECT_EQ(Controls(form).DirectoryListBox1->Directory(), deep);
    EXPECT_EQ(Controls(form).DriveComboBox1->Drive(), volumeB);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].icon, MessageIcon::Error);
    // The wording is left open. What counts is that the message names the volume and ends as a
    // sentence.
    EXPECT_TRUE(messages.messages[0].text.contains(QString::fromStdString(volumeB)));
    EXPECT_TRUE(messages.messages[0].text.endsWith(QLatin1Char('.')));
}

TEST_F(MainFormTest, SplittersResizeTheirPanels)
{
    // A maximised window takes its size from the screen, so the case goes back to the normal size
    // before it measures the panels.
    form->setWindowState(Qt::WindowNoState);
    form->show();
    const int panel1 = Controls(form).Panel1->width();
    const int panel7 = Controls(form).Panel7->width();
    // The 40 pixels that Panel1 gains are taken from Panel3. With the total unchanged the splitter
    // has nothing to share out again, and the width can be checked exactly.
    Controls(form).Splitter1->setSizes({ panel1 + 40, Controls(form).Panel3->width() - 40 });
    EXPECT_EQ(Controls(form).Panel1->width(), panel1 + 40);
    // Panel7 lies inside Panel3, under Splitter2, and has to keep its width although Panel3 was
    // asked to give up 40 pixels.
    EXPECT_EQ(Controls(form).Panel7->width(), panel7);
}

} // namespace
} // namespace tavo
