/*
 * Tests the list box that shows the chain of folders from "/" down to the shown folder, followed
 * by its subfolders. Items carry a text for display and a folder path in bytes, and the helpers
 * compare both. Tables of ways to open an item let one test body run for a double click, Enter and
 * SetDirectory. A signal spy counts Change, which is raised for a move or an update but not for a
 * failure. A failed move leaves the items, the folder and the count as they were; the program's
 * calls throw, while the user's ways report a message.
 */
#include "controls/DirectoryListBox.h"

#include "controls/MessageBox.h"
#include "core/base/AppError.h"
#include "core/base/FileText.h"
#include "core/files/FolderEntries.h"
#include "support/MessageRecorder.h"
#include "support/TestFiles.h"

#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace tavo {
namespace {

using test::TempFolder;

// One item as the tests compare it. The text alone would not do, since different bytes can be
// displayed as the same text.
struct Row {
    QString text;
    std::string folder;
    bool operator==(const Row& other) const { return text == other.text && folder == other.folder; }
};

// GoogleTest finds this by argument lookup and uses it in failure messages, so it must stay in the
// namespace of Row.
void PrintTo(const Row& row, std::ostream* out)
{
    *out << '"' << row.text.toStdString() << "\" -> " << row.folder;
}

// Returns copies, so a list taken before an action can be compared with the box after it.
std::vector<Row> Rows(const DirectoryListBox& box)
{
    std::vector<Row> rows;
    for (int row = 0; row < box.count(); ++row)
        rows.push_back({ box.item(row)->text(), box.ItemFolder(row) });
    return rows;
}

// Searches by path and not by text, because a folder in the chain and a subfolder may have the
// same name. Gives -1 when the folder is not listed.
int RowOf(const DirectoryListBox& box, const std::string& folder)
{
    for (int row = 0; row < box.count(); ++row) {
        if (box.ItemFolder(row) == folder)
            return row;
    }
    return -1;
}

// What a tooltip shows: Qt takes text that looks like markup as markup.
QString ShownToolTip(const QListWidgetItem& item)
{
    const QString tip = item.toolTip();
    if (!Qt::mightBeRichText(tip))
        return tip;
    // Rendering the markup and reading it back as plain text gives what the user sees. A name such
    // as "<b>bold" comes back whole only if the box escaped it.
    QTextDocument document;
    document.setHtml(tip);
    return document.toPlainText();
}

void DoubleClick(DirectoryListBox& box, int row)
{
    QListWidgetItem* item = box.item(row);
    // The rectangle below is in viewport coordinates, so an item scrolled out of view would put
    // the click outside the visible area. Mouse events go to the viewport, which is the widget
    // that receives them in a Qt item view.
    box.scrollToItem(item);
    const QPoint at = box.visualItemRect(item).center();
    // What the window system sends for a double click: press, release, double
    // click, release. The view opens only an item it saw pressed.
    QTest::mouseClick(box.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(box.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(box.viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

void PressEnter(DirectoryListBox& box, int row)
{
    // Enter acts on the current item, so the row is made current first. Unlike the mouse events,
    // the key goes to the box itself.
    box.setCurrentRow(row);
    QTest::keyClick(&box, Qt::Key_Return);
}

// The user's two ways of opening an item, and the program's.
struct OpenWay {
    // Shown in the trace of a failure, to tell which way was being tried.
    const char* name;
    std::function<void(DirectoryListBox&, int)> open;
};

// Leaves out SetDirectory, for tests whose outcome holds only for the user's ways: a vanished
// folder gives a message there, where SetDirectory throws.
const std::vector<OpenWay>& UserWays()
{
    static const std::vector<OpenWay> ways = { { "double click", DoubleClick }, { "Enter", PressEnter } };
    return ways;
}

const std::vector<OpenWay>& AllWays()
{
    static const std::vector<OpenWay> ways = {
        { "SetDirectory", [](DirectoryListBox& box, int row) { box.SetDirectory(box.ItemFolder(row)); } },
        { "double click", DoubleClick },
        { "Enter", PressEnter },
    };
    return ways;
}

// A box shown on screen, so clicks land on its items.
class DirectoryListBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        box.resize(320, 480);
        box.show();
        // The item positions and the simulated clicks need a window that is really on screen and
        // laid out.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    }
    TempFolder temp;
    DirectoryListBox box;
};

TEST_F(DirectoryListBoxTest, ListsTheChainThenTheSubfoldersInNaturalOrder)
{
    const std::string folder = temp.MakeFolder("top/inner");
    // Chosen for the order: case is ignored, so alpha comes before B, and digits count as numbers,
    // so img2, Img3 and img10 follow each other. The hidden folder must not be listed.
    for (const char* name : { "img10", "img2", "Img3", "alpha", ".hidden", "B" })
        temp.MakeFolder(std::string("top/inner/") + name);
    temp.WriteFile("top/inner/zfile.txt", "x");
    temp.WriteFile("top/inner/img5", "a file named like a folder");
    // Of the three links only this one leads to a folder, so it alone is listed, under its own
    // name and path.
    ASSERT_EQ(symlink((folder + "/alpha").c_str(), (folder + "/link").c_str()), 0);
    ASSERT_EQ(symlink((folder + "/zfile.txt").c_str(), (folder + "/filelink").c_str()), 0);
    ASSERT_EQ(symlink((folder + "/missing").c_str(), (folder + "/deadlink").c_str()), 0);

    box.SetDirectory(folder);

    const std::vector<Row> rows = Rows(box);
    const std::string top = temp.Path() + "/top";
    // The last three folders of the chain, then the six subfolders. How many folders lie above the
    // temporary one depends on the machine, so only this end is compared in full.
    const std::vector<Row> expectedEnd = {
        { QString::fromStdString(temp.Path().substr(temp.Path().rfind('/') + 1)), temp.Path() },
        { "top", top },
        { "inner", folder },
        { "alpha", folder + "/alpha" },
        { "B", folder + "/B" },
        { "img2", folder + "/img2" },
        { "Img3", folder + "/Img3" },
        { "img10", folder + "/img10" },
        { "link", folder + "/link" },
    };
    ASSERT_GE(rows.size(), expectedEnd.size() + 1);
    EXPECT_EQ((Row { "/", "/" }), rows.front());
    EXPECT_EQ(expectedEnd, std::vector<Row>(rows.end() - expectedEnd.size(), rows.end()));
    // Each chain item is the parent of the next, from "/" down.
    for (std::size_t row = 1; row + 6 < rows.size(); ++row) {
        // The loop leaves out the six subfolders. For a temporary folder /tmp/x there are 11 rows,
        // so it checks rows 1 to 4, "tmp" to "inner".
        const std::string& parent = rows[row - 1].folder;
        const std::string& child = rows[row].folder;
        // Cuts the child after its last slash, so /tmp/x gives "/tmp/", which must be the parent
        // with a slash added. The root already ends in one.
        EXPECT_EQ(parent == "/" ? "/" : parent + "/", child.substr(0, child.rfind('/') + 1)) << child;
    }
    // The shown folder stands just before the six subfolders: with 11 rows it is row 4.
    EXPECT_EQ(static_cast<int>(rows.size()) - 7, box.currentRow()) << "the folder itself is the current item";
    EXPECT_EQ(folder, box.Directory());
}

// Uses no fixture, because the fixture's box would be built before the test body could change the
// current folder.
TEST(DirectoryListBoxStart, StartsOnTheProcessCurrentFolder)
{
    TempFolder temp;
    const std::string start = temp.MakeFolder("start here");
    temp.MakeFolder("start here/child");
    const std::string before = NormalFolderPath(".");
    // The box takes the current folder when it is constructed, so the change must come first. It
    // is undone right after, which also shows that the box keeps the folder it started with.
    ASSERT_EQ(chdir(start.c_str()), 0);
    DirectoryListBox box;
    ASSERT_EQ(chdir(before.c_str()), 0);

    EXPECT_EQ(start, box.Directory());
    ASSERT_GE(box.count(), 2);
    EXPECT_EQ(start, box.ItemFolder(box.count() - 2));
    EXPECT_EQ(start + "/child", box.ItemFolder(box.count() - 1));
    EXPECT_EQ(box.count() - 2, box.currentRow());
}

TEST_F(DirectoryListBoxTest, OddNamesAreListedAndEnteredWithTheirBytes)
{
    // Names that would suffer from quoting, unescaping, a wrong encoding or being taken for
    // markup. "bad\xff byte" is not valid UTF-8.
    const std::vector<std::string> names
        = { "with space", "quote'\"s", "100% sure", "中文相片", "bad\xff byte", "a\\b", "<b>bold", "a &amp; b" };
    // The inner folder proves the entry: once a name is opened, inner must be the last item.
    for (const std::string& name : names)
        temp.MakeFolder(name + "/inner");

    for (const OpenWay& way : AllWays()) {
        for (const std::string& name : names) {
            SCOPED_TRACE(std::string(way.name) + " on " + name);
            // Each round starts from the parent again, as the one before ended inside a folder.
            box.SetDirectory(temp.Path());
            const std::string folder = temp.Path() + "/" + name;
            const int row = RowOf(box, folder);
            ASSERT_GE(row, 0);
            EXPECT_EQ(DisplayText(name), box.item(row)->text());
            EXPECT_EQ(DisplayText(folder).toStdString(), ShownToolTip(*box.item(row)).toStdString());

            way.open(box, row);

            EXPECT_EQ(folder, box.Directory());
            ASSERT_EQ(folder + "/inner", box.ItemFolder(box.count() - 1));
            EXPECT_EQ(folder, box.ItemFolder(box.currentRow()));
            EXPECT_EQ(DisplayText(name), box.currentItem()->text());
        }
    }
    // The bad byte is displayed as the replacement character, so the text cannot lead back to the
    // folder; the path has to be kept separately.
    EXPECT_TRUE(DisplayText("bad\xff byte").contains(QChar(0xFFFD)));
}

TEST_F(DirectoryListBoxTest, OpeningAChainItemGoesUpAndTheShownFolderChangesNothing)
{
    const std::string deep = temp.MakeFolder("a/b/c");
    for (const OpenWay& way : UserWays()) {
        SCOPED_TRACE(way.name);
        box.SetDirectory(deep);
        // Made after the move to the deep folder, so that move is not counted.
        QSignalSpy changes(&box, &DirectoryListBox::Change);

        // The current item is the shown folder itself, so opening it must raise no Change.
        way.open(box, box.currentRow());
        EXPECT_EQ(deep, box.Directory());
        EXPECT_EQ(0, changes.count());

        // Goes up two levels in one step, from a/b/c to a, and that counts as a single Change.
        way.open(box, RowOf(box, temp.Path() + "/a"));
        EXPECT_EQ(temp.Path() + "/a", box.Directory());
        EXPECT_EQ(1, changes.count());
    }
}

TEST_F(DirectoryListBoxTest, ChangeIsRaisedOncePerChangeAndPerUpdate)
{
    const std::string sub = temp.MakeFolder("sub");
    const std::string file = temp.WriteFile("file.txt", "x");
    QSignalSpy changes(&box, &DirectoryListBox::Change);

    struct Step {
        const char* what;
        std::function<void()> act;
        std::string directory;
        // The total since the spy was made, not the number for this step.
        int changes;
    };
    // The order matters, as each step starts where the one before ended. The first leaves the
    // process's current folder, giving 1. The next three name the same folder or none and stay at
    // 1, and Update raises Change though the folder is the same, giving 2.
    const std::vector<Step> steps = {
        { "a new folder", [&] { box.SetDirectory(temp.Path()); }, temp.Path(), 1 },
        { "the same folder", [&] { box.SetDirectory(temp.Path()); }, temp.Path(), 1 },
        { "the same folder written otherwise", [&] { box.SetDirectory(temp.Path() + "/./sub/../"); }, temp.Path(), 1 },
        { "empty text", [&] { box.SetDirectory(""); }, temp.Path(), 1 },
        { "update", [&] { box.Update(); }, temp.Path(), 2 },
        { "a sub-folder", [&] { box.SetDirectory(sub); }, sub, 3 },
        { "its parent", [&] { box.SetDirectory(temp.Path()); }, temp.Path(), 4 },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(step.directory, box.Directory());
        EXPECT_EQ(step.changes, changes.count());
    }

    const std::vector<Row> before = Rows(box);
    // A missing folder and a plain file are both refused, and the total stays at the 4 reached
    // above.
    for (const std::string& bad : { temp.Path() + "/missing", file }) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(box.SetDirectory(bad), AppError);
        EXPECT_EQ(temp.Path(), box.Directory());
        EXPECT_EQ(before, Rows(box));
        EXPECT_EQ(4, changes.count());
    }
}

TEST_F(DirectoryListBoxTest, UpdateListsTheFolderAgainAndKeepsTheItemsWhenItIsGone)
{
    const std::string folder = temp.MakeFolder("shown");
    box.SetDirectory(folder);
    // The folder is still empty, so all the items belong to the chain and this is also the index
    // of the first subfolder to come.
    const int chainLength = box.count();
    // Made after the listing, so only a new reading of the folder can show it.
    temp.MakeFolder("shown/new");
    QSignalSpy changes(&box, &DirectoryListBox::Change);

    box.Update();
    ASSERT_EQ(chainLength + 1, box.count());
    EXPECT_EQ(folder + "/new", box.ItemFolder(chainLength));
    EXPECT_EQ(chainLength - 1, box.currentRow());
    EXPECT_EQ(1, changes.count());

    const std::vector<Row> before = Rows(box);
    // rmdir removes only empty folders, so the inner one has to go first.
    ASSERT_EQ(rmdir((folder + "/new").c_str()), 0);
    ASSERT_EQ(rmdir(folder.c_str()), 0);
    EXPECT_THROW(box.Update(), AppError);
    EXPECT_EQ(before, Rows(box));
    EXPECT_EQ(folder, box.Directory());
    EXPECT_EQ(1, changes.count());
}

TEST_F(DirectoryListBoxTest, AVanishedFolderOpenedByTheUserIsReportedAndTheListStays)
{
    for (const OpenWay& way : UserWays()) {
        SCOPED_TRACE(way.name);
        // Made anew in each round, because the round deletes it.
        const std::string gone = temp.MakeFolder("gone");
        box.SetDirectory(temp.Path());
        const int row = RowOf(box, gone);
        ASSERT_GE(row, 0);
        // Deleted while it is still listed, so the user opens an item whose folder no longer
        // exists.
        ASSERT_EQ(rmdir(gone.c_str()), 0);
        const std::vector<Row> before = Rows(box);
        QSignalSpy changes(&box, &DirectoryListBox::Change);
        test::MessageRecorder recorder;

        way.open(box, row);

        // The error has to end up as a message, since Qt does not support exceptions thrown out of
        // event handlers.
        ASSERT_EQ(1u, recorder.messages.size());
        EXPECT_EQ(MessageIcon::Error, recorder.messages[0].icon);
        EXPECT_TRUE(recorder.messages[0].text.contains(QString::fromStdString(gone)))
            << recorder.messages[0].text.toStdString();
        EXPECT_EQ(temp.Path(), box.Directory());
        EXPECT_EQ(before, Rows(box));
        EXPECT_EQ(0, changes.count());
    }
}

TEST_F(DirectoryListBoxTest, SetDriveGoesToTheMountPointThenToTheFolderLastShownThere)
{
    TempFolder volumeA;
    TempFolder volumeB;
    const std::string deepA = volumeA.MakeFolder("photos/2024");
    const std::string deepB = volumeB.MakeFolder("other");
    const std::string start = box.Directory();
    // Two temporary folders pose as mount points beside the root, so the test needs no second
    // disk.
    box.SetVolumes({ "/", volumeA.Path(), volumeB.Path() });
    ASSERT_EQ("/", box.Drive()) << "the test's current folder must be outside the fake volumes";
    QSignalSpy changes(&box, &DirectoryListBox::Change);

    struct Step {
        const char* what;
        std::function<void()> act;
        std::string directory;
        std::string drive;
        int changes;
    };
    // A volume's first visit goes to its mount point, and a later one to the folder last shown
    // there: volume A opens at its top, then at photos/2024. Picking the volume already shown
    // changes nothing, so the total stays at 2. The root volume returns to the folder the box
    // showed before the volumes were set.
    const std::vector<Step> steps = {
        { "to a volume not shown yet", [&] { box.SetDrive(volumeA.Path()); }, volumeA.Path(), volumeA.Path(), 1 },
        { "into that volume", [&] { box.SetDirectory(deepA); }, deepA, volumeA.Path(), 2 },
        { "the same volume", [&] { box.SetDrive(volumeA.Path()); }, deepA, volumeA.Path(), 2 },
        { "to another volume", [&] { box.SetDrive(volumeB.Path()); }, volumeB.Path(), volumeB.Path(), 3 },
        { "into it", [&] { box.SetDirectory(deepB); }, deepB, volumeB.Path(), 4 },
        { "back to the first", [&] { box.SetDrive(volumeA.Path()); }, deepA, volumeA.Path(), 5 },
        { "back to the second", [&] { box.SetDrive(volumeB.Path()); }, deepB, volumeB.Path(), 6 },
        { "to the root volume", [&] { box.SetDrive("/"); }, start, "/", 7 },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(step.directory, box.Directory());
        EXPECT_EQ(step.drive, box.Drive());
        EXPECT_EQ(step.changes, changes.count());
    }
}

} // namespace
} // namespace tavo
