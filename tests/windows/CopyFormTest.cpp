/*
 * Drives the copy dialog TCopyForm, and the boxes behind AskChoice and AskQuestion, on real files
 * in a temporary folder. Copy tests fill the fixture's selection first, then build the dialog, set
 * DirTXT and click CopyBtn. The click is expected to return when the run is over, so bar, memo,
 * recorded messages and files are checked right after it. RunDialog runs a test's body inside the
 * dialog's modal loop, and two event filters and the bar's signal let tests look or act in the
 * middle of a run.
 */
#include "controls/FolderChooser.h"
#include "core/processes/TerminationSignals.h"
#include "core/selection/CopyToFolder.h"
#include "core/selection/SelectionList.h"
#include "support/AccessibleNames.h"
#include "support/FullFileSystem.h"
#include "support/MessageRecorder.h"
#include "support/ModalRun.h"
#include "support/ScriptedChooser.h"
#include "support/TabChain.h"
#include "support/TestFiles.h"
#include "support/TestJpeg.h"
#include "windows/CopyFormUnit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <csignal>
#include <dirent.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace tavo {
namespace {

using test::FolderNames;
using test::ReadFile;
using test::ScriptedChooser;

std::size_t Occurrences(const QString& text, const QString& part)
{
    // The cast lets the result be compared with unsigned literals such as 1u without mixing signs.
    return static_cast<std::size_t>(text.count(part));
}

// Remembers the bar's position at every paint it gets.
class PaintRecorder final : public QObject {
public:
    explicit PaintRecorder(QProgressBar* bar)
        : bar_(bar)
    {
        bar->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The filter sees the event before the bar does, so the value noted is the one about to be
        // drawn. A value set and passed over without a paint leaves no entry.
        if (event->type() == QEvent::Paint)
            positions.push_back(bar_->value());
        // False passes the event on; with true the bar would not be painted at all.
        return false;
    }
    std::vector<int> positions;

private:
    QProgressBar* bar_;
};

// Runs what it is given when the widget is disabled.
class OnDisabled final : public QObject {
public:
    OnDisabled(QWidget* widget, std::function<void()> then)
        : widget_(widget)
        , then_(std::move(then))
    {
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Qt sends EnabledChange after the state has changed, so isEnabled() tells disabling from
        // enabling. The event is delivered directly, so then_ finishes before the code that
        // disabled the widget goes on. It runs again at every later disabling.
        if (event->type() == QEvent::EnabledChange && !widget_->isEnabled())
            then_();
        return false;
    }

private:
    QWidget* widget_;
    std::function<void()> then_;
};

// Each test gets a fresh fixture: two source folders, an empty target, a recorder that stands in
// for the message boxes and a selection. The recorder's answer and choice settle the question
// about files already there; left alone, they are expected to count as Cancel. Texts and questions
// pile up over the runs of one test unless it clears them.
class CopyFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        x = temp.MakeFolder("X");
        y = temp.MakeFolder("Y");
        out = temp.MakeFolder("out");
    }

    // Lists the pictures, one row each from row 1, as a selection grid
    // holds them (an empty one keeps a blank row).
    void Select(const std::vector<std::pair<std::string, std::string>>& pictures)
    {
        // The count includes row 0, which holds no picture: three pictures give 4 and one gives 2.
        // An empty selection also gives 2, for its blank row. The tests expect the bar's maximum
        // to equal this number.
        selection.rowCount = std::max<int>(2, static_cast<int>(pictures.size()) + 1);
        selection.rows.clear();
        for (std::size_t i = 0; i < pictures.size(); ++i)
            selection.rows.push_back({ static_cast<int>(i) + 1, pictures[i].first, pictures[i].second });
    }

    // Three pictures of different content: a.jpg in X, b.jpg and a.jpg in Y.
    void SelectThree()
    {
        // Colour and size differ in each, so comparing bytes shows which source a copy came from.
        // The two files named a.jpg would collide in one target folder without their row numbers.
        test::WriteJpeg(x + "/a.jpg", 4, 2, QColor(200, 0, 0));
        test::WriteJpeg(y + "/b.jpg", 6, 3, QColor(0, 200, 0));
        test::WriteJpeg(y + "/a.jpg", 8, 4, QColor(0, 0, 200));
        // The order here sets the row numbers that the expected names rely on: X's a.jpg is 1,
        // b.jpg is 2 and Y's a.jpg is 3.
        Select({ { "a.jpg", x }, { "b.jpg", y }, { "a.jpg", y } });
    }

    // Runs the dialog modally on the selection, with body in its modal run;
    // closes the dialog if body leaves it open.
    void RunDialog(const std::function<void(TCopyForm&)>& body)
    {
        // The list is filled at construction, so the selection has to be complete before this
        // call. The dialog is gone when RunDialog returns; values needed later must be copied out
        // by the body.
        TCopyForm dialog(selection);
        test::RunModally(dialog, body);
    }

    std::vector<QString> Messages() const { return messages.Texts(); }

    // Declared first and so destroyed last: the folder is still there while the other members are
    // torn down.
    test::TempFolder temp;
    test::MessageRecorder messages;
    SelectionRows selection;
    std::string x, y, out;
};

TEST_F(CopyFormTest, OpensWithTheHelpTextAndTheListedNames)
{
    SelectThree();
    TCopyForm dialog(selection);
    EXPECT_EQ(dialog.windowTitle(), "照片檔案複製到...");
    EXPECT_EQ(dialog.size(), QSize(351, 315));
    EXPECT_EQ(dialog.HelpTxt->text(),
        "此步驟將會把以下檔案複製到你所指定的目錄裡，請按\n下〔瀏覽〕選擇你的目錄。然後按下〔複製〕開始複製\n"
        "檔案；或按下〔取消〕關閉此視窗。");
    ASSERT_EQ(dialog.FileList->count(), 3);
    EXPECT_EQ(dialog.FileList->item(0)->text(), "a.jpg");
    EXPECT_EQ(dialog.FileList->item(1)->text(), "b.jpg");
    EXPECT_EQ(dialog.FileList->item(2)->text(), "a.jpg");
    EXPECT_EQ(dialog.DirTXT->text(), "");
    EXPECT_EQ(dialog.MsgBox->toPlainText(), "");
    EXPECT_TRUE(dialog.MsgBox->isReadOnly());
    EXPECT_EQ(dialog.PB->minimum(), 0);
    EXPECT_EQ(dialog.PB->maximum(), 100);
    EXPECT_EQ(dialog.PB->value(), 0);

    // TabChain walks the whole focus ring once, so this checks completeness as well as order: a
    // progress bar or label that took Tab focus would appear as an extra entry.
    const std::vector<QWidget*> designed
        = { dialog.FileList, dialog.DirTXT, dialog.BrowseBtn, dialog.CopyBtn, dialog.CanceBtn, dialog.MsgBox };
    EXPECT_EQ(test::TabChain(dialog.FileList), designed);

    Select({});
    // The blank row counts in rowCount but has no entry in rows, so it must not show up as an
    // empty line in the list.
    TCopyForm empty(selection);
    EXPECT_EQ(empty.FileList->count(), 0);
}

TEST_F(CopyFormTest, EveryControlHasANameOnTheAccessibilityBus)
{
    SelectThree();
    TCopyForm dialog(selection);
    EXPECT_EQ(test::UnnamedControls(&dialog), std::vector<std::string>());
}

TEST_F(CopyFormTest, CopiesEveryPictureUnderItsRowNumberWithTheBarMovingOnScreen)
{
    SelectThree();
    // These outlive the body because the recorder and the dialog are destroyed before the checks
    // that follow RunDialog.
    std::vector<int> painted;
    int maximum = 0;
    int position = 0;
    RunDialog([&](TCopyForm& dialog) {
        PaintRecorder recorder(dialog.PB);
        dialog.DirTXT->setText(QString::fromStdString(out));
        // Becomes null if the dialog is deleted during the click, so the assertion fails cleanly
        // before the next lines touch the dialog.
        QPointer<TCopyForm> alive(&dialog);
        dialog.CopyBtn->click();
        ASSERT_TRUE(alive);
        EXPECT_FALSE(dialog.isVisible()) << "the dialog closes after the run";
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.MsgBox->toPlainText(), "");
        painted = recorder.positions;
        maximum = dialog.PB->maximum();
        position = dialog.PB->value();
    });
    // Each copy is named by its row in four digits, an underscore and the picture's own name,
    // which keeps both a.jpg files apart.
    EXPECT_EQ(FolderNames(out), (std::set<std::string> { "0001_a.jpg", "0002_b.jpg", "0003_a.jpg" }));
    EXPECT_EQ(ReadFile(out + "/0001_a.jpg"), ReadFile(x + "/a.jpg"));
    EXPECT_EQ(ReadFile(out + "/0002_b.jpg"), ReadFile(y + "/b.jpg"));
    EXPECT_EQ(ReadFile(out + "/0003_a.jpg"), ReadFile(y + "/a.jpg"));
    // A check on the test itself: were the two sources equal, a copy taken from the wrong folder
    // would pass the comparisons above.
    EXPECT_NE(ReadFile(x + "/a.jpg"), ReadFile(y + "/a.jpg"));
    // The maximum is the row count with row 0 included, while the last picture sits in row 3, so a
    // complete run ends one step short of the maximum.
    EXPECT_EQ(maximum, 4);
    EXPECT_EQ(position, 3);
    // The bar is painted while the run goes on, not only after it.
    for (int row : { 1, 2 })
        EXPECT_NE(std::find(painted.begin(), painted.end(), row), painted.end()) << "no paint at row " << row;
    EXPECT_EQ(Messages(), (std::vector<QString> { "複製完成！" }));
    EXPECT_TRUE(messages.questions.empty()) << "nothing to replace, nothing to ask";
}

TEST_F(CopyFormTest, AFailedRowIsReportedAndTheOthersKeepTheirNumbers)
{
    SelectThree();
    const std::string gone = y + "/b.jpg";
    // The picture vanishes after it was listed, so row 2 fails while row 3 must still become 0003,
    // not move up to 0002.
    ASSERT_EQ(unlink(gone.c_str()), 0);
    RunDialog([&](TCopyForm& dialog) {
        dialog.DirTXT->setText(QString::fromStdString(out));
        dialog.CopyBtn->click();
        EXPECT_EQ(FolderNames(out), (std::set<std::string> { "0001_a.jpg", "0003_a.jpg" }));
        EXPECT_EQ(ReadFile(out + "/0003_a.jpg"), ReadFile(y + "/a.jpg"));
        const QString memo = dialog.MsgBox->toPlainText();
        EXPECT_EQ(Occurrences(memo, "Error Message:"), 1u);
        // The entry names the source with its full path. Only the start is compared; the count
        // above makes sure that no second entry follows.
        EXPECT_TRUE(memo.startsWith(QString::fromStdString(CopyFailureEntry("No such file or directory", gone))))
            << memo.toStdString();
        EXPECT_EQ(dialog.PB->maximum(), 4);
        // The bar counts rows dealt with, not copies made: it reaches 3 although only two files
        // were written.
        EXPECT_EQ(dialog.PB->value(), 3);
        // A failure is not reported as success, and its entry stays in view
        // until the user closes the dialog.
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0].text, "有 1 張照片無法複製。");
        EXPECT_EQ(messages.messages[0].icon, MessageIcon::Error);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(messages.questions.empty());

        // The picture is back: a second run asks about the two copies made,
        // starts with an empty memo and ends as a run without failures.
        test::WriteJpeg(gone, 6, 3, QColor(0, 200, 0));
        // The failed row left no file, so the second run finds 0001_a.jpg and 0003_a.jpg. Without
        // this answer it would stop at the question.
        messages.answer = true;
        dialog.CopyBtn->click();
        ASSERT_EQ(messages.questions.size(), 1u);
        EXPECT_EQ(messages.questions[0].text, "目標資料夾中已有 2 個同名檔案，要全部取代嗎？");
        EXPECT_EQ(dialog.MsgBox->toPlainText(), "");
        EXPECT_EQ(FolderNames(out), (std::set<std::string> { "0001_a.jpg", "0002_b.jpg", "0003_a.jpg" }));
        // The recorder still holds the first run's message, so both are expected, in order.
        EXPECT_EQ(Messages(), (std::vector<QString> { "有 1 張照片無法複製。", "複製完成！" }));
        EXPECT_FALSE(dialog.isVisible());
    });
}

TEST_F(CopyFormTest, FolderTextsThatWork)
{
    SelectThree();
    // A trailing '/', a relative folder and a second run over earlier copies.
    const std::string relativeBase = temp.MakeFolder("cwd");
    temp.MakeFolder("cwd/rel");
    char previous[4096];
    // The working directory belongs to the whole process. It is changed only so that "rel" can
    // resolve, and put back below, since later tests in the same program would otherwise inherit
    // it.
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(relativeBase.c_str()), 0);
    // The order matters: the first case fills out, the second goes elsewhere and the third returns
    // to out. So just one question is expected, about three files.
    const std::pair<std::string, std::string> cases[] = {
        { out + "/", out },
        { "rel", relativeBase + "/rel" },
        { out, out },
    };
    messages.answer = true;
    for (const auto& [text, folder] : cases) {
        // The source changes before each run, with the case's text in it. The third run's copy
        // therefore differs from the first one's, which proves that the file was really replaced.
        temp.WriteFile("Y/b.jpg", "changed " + text);
        // No modal loop is needed here: the click does the whole run on a dialog that was never
        // shown.
        TCopyForm dialog(selection);
        dialog.DirTXT->setText(QString::fromStdString(text));
        dialog.CopyBtn->click();
        EXPECT_EQ(FolderNames(folder), (std::set<std::string> { "0001_a.jpg", "0002_b.jpg", "0003_a.jpg" })) << text;
        EXPECT_EQ(ReadFile(folder + "/0002_b.jpg"), "changed " + text) << text;
        EXPECT_EQ(dialog.MsgBox->toPlainText(), "") << text;
    }
    ASSERT_EQ(chdir(previous), 0);
    EXPECT_EQ(Messages(), (std::vector<QString>(3, "複製完成！")));
    // The second run into the same folder found its three earlier copies.
    ASSERT_EQ(messages.questions.size(), 1u);
    EXPECT_EQ(messages.questions[0].text, "目標資料夾中已有 3 個同名檔案，要全部取代嗎？");
}

TEST_F(CopyFormTest, FolderTextsThatCopyNothing)
{
    SelectThree();
    const std::string file = temp.WriteFile("file", "x");
    struct Case {
        std::string text;
        std::vector<QString> messages;
    };
    // Empty text is refused without a word. A missing path and a path to a plain file get the same
    // message, as neither is a folder.
    const Case cases[] = {
        { "", {} },
        { temp.Path() + "/missing",
            { QString::fromStdString("The folder " + temp.Path() + "/missing does not exist.") } },
        { file, { QString::fromStdString("The folder " + file + " does not exist.") } },
    };
    for (const Case& c : cases) {
        messages.messages.clear();
        TCopyForm dialog(selection);
        // Shown without exec(), so that the visibility check after the click can tell whether the
        // dialog closed itself.
        dialog.show();
        dialog.DirTXT->setText(QString::fromStdString(c.text));
        dialog.CopyBtn->click();
        EXPECT_TRUE(dialog.isVisible()) << c.text;
        EXPECT_EQ(Messages(), c.messages) << c.text;
        EXPECT_EQ(dialog.PB->value(), 0) << c.text;
        EXPECT_EQ(dialog.DirTXT->text(), QString::fromStdString(c.text));
    }
    // The target named "missing" must not have been created on the way; the plain file is the one
    // the test wrote.
    EXPECT_EQ(FolderNames(temp.Path()), (std::set<std::string> { "X", "Y", "out", "file" }));
    EXPECT_TRUE(FolderNames(out).empty());
}

// Big5 names, which are no UTF-8, in a Big5 folder: the list's bytes reach
// the copy as they are, so each copy has its picture's name byte for byte.
TEST_F(CopyFormTest, BigFiveNamesFromTheListAreCopiedUnderTheirOwnBytes)
{
    const std::string folder = temp.MakeFolder("\xb7\xd3\xa4\xf9");
    // Some second bytes lie in the ASCII range, such as 0x5c and 0x41, so code that looked at
    // single bytes as characters could damage these names.
    const std::string names[] = { "\xac\xdb\xa4\xf9.jpg", "\xb3\x5c\xa4\x41.jpg", "\xa5\x40 \xa4\x61.jpg" };
    SelectionList list;
    for (std::size_t i = 0; i < std::size(names); ++i) {
        // The widths 4, 5 and 6 make the three files differ, so the byte comparison below also
        // notices swapped copies.
        test::WriteJpeg(folder + "/" + names[i], 4 + int(i), 2);
        // The rows come from a real SelectionList instead of Select, so the names pass through the
        // list's own storage on their way to the dialog.
        ASSERT_TRUE(list.Add({ names[i], folder, 1 })) << i;
    }
    selection = list.Rows();
    RunDialog([&](TCopyForm& dialog) {
        ASSERT_EQ(dialog.FileList->count(), 3);
        dialog.DirTXT->setText(QString::fromStdString(out));
        dialog.CopyBtn->click();
        EXPECT_EQ(dialog.MsgBox->toPlainText(), "");
    });
    std::set<std::string> expected;
    // The fixed "000" is enough for row numbers up to 9; here it gives 0001 to 0003.
    for (std::size_t i = 0; i < std::size(names); ++i)
        expected.insert("000" + std::to_string(i + 1) + "_" + names[i]);
    EXPECT_EQ(FolderNames(out), expected);
    for (std::size_t i = 0; i < std::size(names); ++i)
        EXPECT_EQ(ReadFile(out + "/000" + std::to_string(i + 1) + "_" + names[i]), ReadFile(folder + "/" + names[i]))
            << i;
    EXPECT_EQ(Messages(), (std::vector<QString> { "複製完成！" }));
}

TEST_F(CopyFormTest, AnEmptySelectionCopiesNothingAndCloses)
{
    Select({});
    RunDialog([&](TCopyForm& dialog) {
        dialog.DirTXT->setText(QString::fromStdString(out));
        dialog.CopyBtn->click();
        // The maximum is the empty grid's row count of 2. No picture row is reached, so the bar
        // stays at 0, yet the run counts as complete and closes the dialog.
        EXPECT_EQ(dialog.PB->maximum(), 2);
        EXPECT_EQ(dialog.PB->value(), 0);
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_TRUE(FolderNames(out).empty());
    EXPECT_EQ(Messages(), (std::vector<QString> { "複製完成！" }));
}

TEST_F(CopyFormTest, CancelAndTheCloseBoxCopyNothing)
{
    SelectThree();
    for (bool closeBox : { false, true }) {
        RunDialog([&](TCopyForm& dialog) {
            // A valid target is set so that the empty folder afterwards is due to the cancelling
            // and not to a missing path.
            dialog.DirTXT->setText(QString::fromStdString(out));
            if (closeBox)
                dialog.close();
            else
                dialog.CanceBtn->click();
            EXPECT_FALSE(dialog.isVisible());
            EXPECT_EQ(dialog.result(), QDialog::Rejected);
        });
    }
    EXPECT_TRUE(FolderNames(out).empty());
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(CopyFormTest, BrowseOpensAtTheRootAndCreatesATypedFolderOnlyWhenTheUserAgrees)
{
    // Constructing it puts it in place of the folder chooser for its lifetime, through its scope_
    // member, so the Browse clicks below reach it and open no window.
    ScriptedChooser chooser;
    TCopyForm dialog(selection);
    dialog.DirTXT->setText("typed");

    // Refused: nothing is created and the text stays.
    const std::string fresh = temp.Path() + "/new/deeper/still";
    // Three levels are missing at once. Checking the topmost, "new", after the refusal shows that
    // no parent was made ahead of the question.
    chooser.answer = fresh;
    dialog.BrowseBtn->click();
    ASSERT_EQ(chooser.starts.size(), 1u);
    EXPECT_EQ(chooser.starts[0], "/");
    EXPECT_EQ(chooser.creations[0], FolderCreation::AfterAsking);
    // The question carries the full path chosen, not just its last part.
    EXPECT_EQ(chooser.questions, (std::vector<std::string> { fresh }));
    EXPECT_FALSE(FolderExists(temp.Path() + "/new"));
    EXPECT_EQ(dialog.DirTXT->text(), "typed");

    // Agreed: created with its parents and taken.
    chooser.agree = true;
    // The same answer is given again, so the refused folder is asked about a second time.
    dialog.BrowseBtn->click();
    EXPECT_TRUE(FolderExists(fresh));
    EXPECT_EQ(dialog.DirTXT->text(), QString::fromStdString(fresh));

    // An existing folder is taken without a question; cancel changes nothing.
    chooser.answer = out;
    dialog.BrowseBtn->click();
    EXPECT_EQ(dialog.DirTXT->text(), QString::fromStdString(out));
    // The refusal and the agreement make two; picking the existing folder must not add a third.
    EXPECT_EQ(chooser.questions.size(), 2u);
    chooser.answer.reset();
    dialog.BrowseBtn->click();
    EXPECT_EQ(dialog.DirTXT->text(), QString::fromStdString(out));
    // All four clicks so far opened at the root, whatever path the text field held at the time.
    EXPECT_EQ(chooser.starts, (std::vector<std::string>(4, "/")));

    // A folder that cannot be made is reported.
    const std::string file = temp.WriteFile("file", "x");
    // A plain file stands where the parent folder should be, so creation fails whatever rights the
    // test runs with. agree is still true, so the failure comes after the question.
    chooser.answer = file + "/sub";
    dialog.BrowseBtn->click();
    ASSERT_EQ(messages.messages.size(), 1u);
    // Only the start is compared, which leaves room for a reason after the path.
    EXPECT_TRUE(
        messages.messages[0].text.startsWith(QString::fromStdString("Unable to create the folder " + file + "/sub")))
        << messages.messages[0].text.toStdString();
    EXPECT_EQ(dialog.DirTXT->text(), QString::fromStdString(out));
}

TEST_F(CopyFormTest, EarlierFilesAreReplacedOnlyWhenTheUserAgrees)
{
    SelectThree();
    temp.WriteFile("out/0001_a.jpg", "earlier one");
    temp.WriteFile("out/0003_a.jpg", "earlier three");
    // This name has row 2's number but another picture's name. Row 2 would write 0002_b.jpg, so
    // this file is no clash: the question must count 2, not 3, and the file must survive both
    // runs.
    temp.WriteFile("out/0002_a.jpg", "another name");

    // Cancel: nothing is copied and the dialog stays for another folder.
    RunDialog([&](TCopyForm& dialog) {
        dialog.DirTXT->setText(QString::fromStdString(out));
        dialog.CopyBtn->click();
        // The recorder's answer has not been set yet, so this run meets its default, which must
        // act as Cancel.
        ASSERT_EQ(messages.questions.size(), 1u);
        EXPECT_EQ(messages.questions[0].text, "目標資料夾中已有 2 個同名檔案，要全部取代嗎？");
        EXPECT_EQ(messages.questions[0].yes, "全部取代");
        EXPECT_EQ(messages.questions[0].no, "取消");
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.PB->value(), 0);
        EXPECT_EQ(dialog.MsgBox->toPlainText(), "");
    });
    EXPECT_EQ(FolderNames(out), (std::set<std::string> { "0001_a.jpg", "0002_a.jpg", "0003_a.jpg" }));
    EXPECT_EQ(ReadFile(out + "/0001_a.jpg"), "earlier one");
    EXPECT_EQ(ReadFile(out + "/0003_a.jpg"), "earlier three");
    EXPECT_TRUE(messages.messages.empty());

    // Replace all.
    messages.answer = true;
    RunDialog([&](TCopyForm& dialog) {
        dialog.DirTXT->setText(QString::fromStdString(out));
        dialog.CopyBtn->click();
        EXPECT_FALSE(dialog.isVisible());
    });
    // One question from each of the two runs; asking for each file would have given more.
    EXPECT_EQ(messages.questions.size(), 2u) << "asked once per run";
    EXPECT_EQ(ReadFile(out + "/0001_a.jpg"), ReadFile(x + "/a.jpg"));
    EXPECT_EQ(ReadFile(out + "/0002_b.jpg"), ReadFile(y + "/b.jpg"));
    EXPECT_EQ(ReadFile(out + "/0003_a.jpg"), ReadFile(y + "/a.jpg"));
    EXPECT_EQ(ReadFile(out + "/0002_a.jpg"), "another name");
    EXPECT_EQ(Messages(), (std::vector<QString> { "複製完成！" }));
}

TEST_F(CopyFormTest, AReadOnlyTargetFailsWithItsEntryEvenAfterReplaceAll)
{
    SelectThree();
    const std::string locked = temp.WriteFile("out/0002_b.jpg", "read-only earlier copy");
    // Read-only for everybody, while the folder itself stays writable. Putting a new file in its
    // place by renaming would still be possible there, so the run has to respect the file's own
    // mode.
    ASSERT_EQ(chmod(locked.c_str(), 0444), 0);
    temp.WriteFile("out/0003_a.jpg", "writable earlier copy");
    messages.answer = true;
    RunDialog([&](TCopyForm& dialog) {
        dialog.DirTXT->setText(QString::fromStdString(out));
        dialog.CopyBtn->click();
        ASSERT_EQ(messages.questions.size(), 1u);
        // The read-only file counts as a clash like the writable one: 0002_b.jpg and 0003_a.jpg
        // make 2.
        EXPECT_EQ(messages.questions[0].text, "目標資料夾中已有 2 個同名檔案，要全部取代嗎？");
        const QString memo = dialog.MsgBox->toPlainText();
        EXPECT_EQ(Occurrences(memo, "Error Message:"), 1u);
        EXPECT_TRUE(memo.startsWith(QString::fromStdString(CopyFailureEntry("Permission denied", y + "/b.jpg"))))
            << memo.toStdString();
        EXPECT_TRUE(dialog.isVisible());
    });
    EXPECT_EQ(ReadFile(locked), "read-only earlier copy");
    struct stat info { };
    ASSERT_EQ(stat(locked.c_str(), &info), 0);
    // The mask keeps the permission bits and drops the file type. With the content check above, it
    // shows that the file was neither replaced nor made writable.
    EXPECT_EQ(info.st_mode & 07777, 0444u);
    EXPECT_EQ(ReadFile(out + "/0001_a.jpg"), ReadFile(x + "/a.jpg"));
    EXPECT_EQ(ReadFile(out + "/0003_a.jpg"), ReadFile(y + "/a.jpg"));
    EXPECT_EQ(FolderNames(out), (std::set<std::string> { "0001_a.jpg", "0002_b.jpg", "0003_a.jpg" }));
    EXPECT_EQ(Messages(), (std::vector<QString> { "有 1 張照片無法複製。" }));
}

TEST_F(CopyFormTest, AFullDiskAndAVanishedSourceAreCountedAndNothingIsHalfWritten)
{
    test::WriteJpeg(x + "/a.jpg", 4, 2, QColor(200, 0, 0));
    // 300000 bytes cannot fit in the 64 * 1024 = 65536 bytes allowed below, while the small JPEGs
    // can.
    const std::string bigBytes(300000, 'b');
    const std::string big = temp.WriteFile("Y/big.jpg", bigBytes);
    test::WriteJpeg(y + "/c.jpg", 6, 3, QColor(0, 200, 0));
    // gone.jpg is never written, so row 3 fails for want of a source. c.jpg comes last to show
    // that the run goes on after both failures.
    Select({ { "a.jpg", x }, { "big.jpg", y }, { "gone.jpg", y }, { "c.jpg", y } });
    // A local of the test, so it is destroyed before the fixture's temp removes the folder it
    // works on.
    test::FullFileSystem full(out, 64 * 1024);
    SCOPED_TRACE(full.Kind());
    // On the small file system the picture is small when the room is checked
    // before the run and big when it is copied (the dialog's controls are
    // disabled between the two): the disk still fills up half-way through it.
    if (full.Mounted())
        test::WriteWholeFile(big, "small at first");
    RunDialog([&](TCopyForm& dialog) {
        dialog.DirTXT->setText(QString::fromStdString(out));
        // Must exist before the click, as the buttons are disabled inside it. The file has its
        // full size again before disabling the button returns.
        OnDisabled grow(dialog.CopyBtn, [&] {
            if (full.Mounted())
                test::WriteWholeFile(big, bigBytes);
        });
        dialog.CopyBtn->click();
        const QString memo = dialog.MsgBox->toPlainText();
        EXPECT_EQ(Occurrences(memo, "Error Message:"), 2u) << memo.toStdString();
        // The entry says why in words: the disk is full, not "input/output error".
        EXPECT_EQ(Occurrences(memo, QString::fromStdString(CopyFailureEntry(full.Failure().message(), big))), 1u)
            << memo.toStdString();
        EXPECT_EQ(Occurrences(memo, QString::fromStdString(y + "/gone.jpg fails to copy")), 1u);
        // All four rows were dealt with, the two failed ones included.
        EXPECT_EQ(dialog.PB->value(), 4);
        EXPECT_TRUE(dialog.isVisible()) << "the entries stay until the user closes the dialog";
    });
    EXPECT_EQ(FolderNames(out), (std::set<std::string> { "0001_a.jpg", "0004_c.jpg" }))
        << "neither a partial copy nor a temporary file";
    EXPECT_EQ(ReadFile(out + "/0001_a.jpg"), ReadFile(x + "/a.jpg"));
    EXPECT_EQ(ReadFile(out + "/0004_c.jpg"), ReadFile(y + "/c.jpg"));
    EXPECT_EQ(Messages(), (std::vector<QString> { "有 2 張照片無法複製。" }));
    // The target was empty at the start, so there was nothing to ask about.
    EXPECT_TRUE(messages.questions.empty());
}

TEST_F(CopyFormTest, TheBarShowsFilesAndBytes)
{
    // 1 << 20 is 1048576 bytes, shown as 1.0Mb, and 1 << 19 is half of that, so the total reads
    // 1.5Mb.
    temp.WriteFile("X/a.jpg", std::string(1 << 20, 'a'));
    temp.WriteFile("X/b.jpg", std::string(1 << 19, 'b'));
    Select({ { "a.jpg", x }, { "b.jpg", x } });
    std::vector<QString> texts;
    RunDialog([&](TCopyForm& dialog) {
        dialog.DirTXT->setText(QString::fromStdString(out));
        // The text is read while the signal is being sent. It must already match the new value at
        // that moment; a text brought up to date later would be caught as the previous one.
        QObject::connect(dialog.PB, &QProgressBar::valueChanged, [&] { texts.push_back(dialog.PB->text()); });
        dialog.CopyBtn->click();
        texts.push_back(dialog.PB->text());
    });
    // Two entries come from the bar moving to 1 and 2. The third is read after the click and
    // equals the second, so the text stays as it was at the end.
    EXPECT_EQ(texts,
        (std::vector<QString> {
            "1 / 2 個檔案，1.0Mb / 1.5Mb", "2 / 2 個檔案，1.5Mb / 1.5Mb", "2 / 2 個檔案，1.5Mb / 1.5Mb" }));
    EXPECT_EQ(Messages(), (std::vector<QString> { "複製完成！" }));
}

// A Cancel, the close box or Escape during a run stop it after the picture
// being copied; what was copied stays and is reported, and the dialog stays.
TEST_F(CopyFormTest, CancelDuringTheRunStopsItAndSaysWhatWasCopied)
{
    SelectThree();
    struct Case {
        const char* what;
        std::function<void(TCopyForm&)> stop;
    };
    const Case cases[] = {
        { "Cancel", [](TCopyForm& dialog) { dialog.CanceBtn->click(); } },
        { "close box", [](TCopyForm& dialog) { dialog.close(); } },
        { "Escape", [](TCopyForm& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); } },
    };
    for (const Case& c : cases) {
        messages.messages.clear();
        // Copies left by the case before would raise the replace question and hide what this run
        // did. FolderNames returns a finished set, so deleting while looping over it is fine.
        for (const std::string& name : FolderNames(out))
            unlink((out + "/" + name).c_str());
        RunDialog([&](TCopyForm& dialog) {
            dialog.DirTXT->setText(QString::fromStdString(out));
            bool lockedDuringRun = false;
            // The bar reaches 1 once the first picture is done, and the slot runs inside the
            // click. The stop therefore arrives in the middle of the run, at the same point in
            // each case.
            QObject::connect(dialog.PB, &QProgressBar::valueChanged, [&](int row) {
                if (row != 1)
                    return;
                // Read before stopping, while the run still holds its lock: everything that could
                // change or restart the run is disabled, and Cancel stays usable.
                lockedDuringRun = !dialog.CopyBtn->isEnabled() && !dialog.BrowseBtn->isEnabled()
                    && !dialog.DirTXT->isEnabled() && dialog.CanceBtn->isEnabled();
                c.stop(dialog);
            });
            dialog.CopyBtn->click();
            EXPECT_TRUE(lockedDuringRun) << c.what;
            // The same three actions close an idle dialog, but during a run they may only end the
            // run. RunModally closes the dialog afterwards.
            EXPECT_TRUE(dialog.isVisible()) << c.what;
            // The bar stays at the last finished row, so row 2 was not dealt with.
            EXPECT_EQ(dialog.PB->value(), 1) << c.what;
            EXPECT_TRUE(dialog.CopyBtn->isEnabled() && dialog.DirTXT->isEnabled()) << c.what;
        });
        EXPECT_EQ(FolderNames(out), (std::set<std::string> { "0001_a.jpg" })) << c.what;
        EXPECT_EQ(ReadFile(out + "/0001_a.jpg"), ReadFile(x + "/a.jpg")) << c.what;
        EXPECT_EQ(Messages(), (std::vector<QString> { "複製已取消：已複製 1 張照片，共 3 張。" })) << c.what;
    }
}

TEST_F(CopyFormTest, SkipThoseCopiesOnlyWhatIsNotThere)
{
    SelectThree();
    temp.WriteFile("out/0002_b.jpg", "earlier two");
    // The second choice belongs to the middle button, whose text the recorder keeps as other.
    messages.choice = Choice::Second;
    RunDialog([&](TCopyForm& dialog) {
        dialog.DirTXT->setText(QString::fromStdString(out));
        dialog.CopyBtn->click();
        EXPECT_FALSE(dialog.isVisible());
    });
    ASSERT_EQ(messages.questions.size(), 1u);
    EXPECT_EQ(messages.questions[0].text, "目標資料夾中已有 1 個同名檔案，要全部取代嗎？");
    EXPECT_EQ(messages.questions[0].yes, "全部取代");
    EXPECT_EQ(messages.questions[0].other, "略過這些");
    EXPECT_EQ(messages.questions[0].no, "取消");
    // The skipped row keeps its old file and its number: the copies around it are still 0001 and
    // 0003.
    EXPECT_EQ(ReadFile(out + "/0002_b.jpg"), "earlier two");
    EXPECT_EQ(ReadFile(out + "/0001_a.jpg"), ReadFile(x + "/a.jpg"));
    EXPECT_EQ(ReadFile(out + "/0003_a.jpg"), ReadFile(y + "/a.jpg"));
    // Skipped files are no failures, so the run ends with the plain success message and closes the
    // dialog.
    EXPECT_EQ(Messages(), (std::vector<QString> { "複製完成！" }));
}

TEST_F(CopyFormTest, ASelectionTooBigForTheTargetWritesNothing)
{
    // The limit is 262144 bytes. Either picture fits alone, but 100000 + 200000 bytes do not, so
    // the dialog has to add up the sizes before it starts.
    test::FullFileSystem full(out, 256 * 1024);
    if (!full.Mounted())
        GTEST_SKIP() << "needs the right to mount a small tmpfs";
    temp.WriteFile("X/a.jpg", std::string(100000, 'a'));
    temp.WriteFile("X/b.jpg", std::string(200000, 'b'));
    Select({ { "a.jpg", x }, { "b.jpg", x } });
    struct statvfs room { };
    // The free space is measured before the run, as the expected text depends on what the mounted
    // file system really offers.
    ASSERT_EQ(statvfs(out.c_str(), &room), 0);
    // Each file is counted with 4096 bytes on top of its size. If all 262144 bytes were free,
    // 308192 - 262144 = 46048 would be missing.
    const double missing = 100000 + 200000 + 2 * 4096 - double(room.f_bavail) * room.f_frsize;
    ASSERT_GT(missing, 0);
    char text[32];
    // 104857.6 is a tenth of 1048576, so the shortage is rounded up to the next tenth: 46048 gives
    // 0.44, then 1, then "0.1Mb". Rounding to nearest could report 0.0 for a small shortage.
    std::snprintf(text, sizeof text, "%.1fMb", std::ceil(missing / 104857.6) / 10);
    RunDialog([&](TCopyForm& dialog) {
        dialog.DirTXT->setText(QString::fromStdString(out));
        dialog.CopyBtn->click();
        EXPECT_TRUE(dialog.isVisible());
        // The refusal comes before the first row, so even a.jpg, which would have fitted, is not
        // copied.
        EXPECT_EQ(dialog.PB->value(), 0);
    });
    EXPECT_EQ(Messages(),
        (std::vector<QString> { QString::fromStdString(
            "There is not enough free space in " + out + " for the copies: " + text + " more is needed.") }));
    EXPECT_TRUE(FolderNames(out).empty());
}

// SIGTERM during a run ends every event loop; the run is stopped and waited
// for, so no partial copy stays, and nothing is reported to nobody.
TEST_F(CopyFormTest, SigtermDuringARunLeavesNoPartialCopy)
{
    temp.WriteFile("X/a.jpg", "small");
    // 64 << 20 is 67108864 bytes, large enough that the copy takes a while and can be interrupted
    // part-way. The small files on each side show what was done before the signal and what was not
    // begun.
    temp.WriteFile("X/b.jpg", std::string(64 << 20, 'b'));
    temp.WriteFile("X/c.jpg", "small too");
    Select({ { "a.jpg", x }, { "b.jpg", x }, { "c.jpg", x } });
    // Has to be in place before raise(): the default action of SIGTERM would end the whole test
    // program.
    const TerminationSignals endOnSignals;
    bool returned = false;
    RunDialog([&](TCopyForm& dialog) {
        dialog.DirTXT->setText(QString::fromStdString(out));
        QObject::connect(dialog.PB, &QProgressBar::valueChanged, [&](int row) {
            if (row == 1)
                raise(SIGTERM);
        });
        dialog.CopyBtn->click();
        // Reached only if the click comes back to the body, so the flag shows that the run was
        // waited for.
        returned = true;
    });
    EXPECT_TRUE(returned);
    const std::set<std::string> names = FolderNames(out);
    for (const std::string& name : names) {
        // rfind with position 0 can match at the start only, so this tests for the prefix of a
        // temporary file.
        EXPECT_EQ(name.rfind(".TAVOPhoto-copy-", 0), std::string::npos) << name;
        // The row prefix, such as "0001_", is five characters long, and substr(5) turns
        // "0001_a.jpg" back into "a.jpg". Whether b.jpg was finished is left open, but if it is
        // there, it must be whole.
        if (name.size() > 5) {
            EXPECT_EQ(ReadFile(out + "/" + name), ReadFile(x + "/" + name.substr(5))) << name;
        }
    }
    EXPECT_TRUE(names.count("0001_a.jpg"));
    EXPECT_FALSE(names.count("0003_c.jpg")) << "the run stopped";
    EXPECT_TRUE(messages.messages.empty());
    // Qt keeps "quit now" until the application's own loop ends: later
    // loops of this process run again.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    // The timer set above ends this loop as soon as it handles events.
    QCoreApplication::exec();
}

// The real three-way box: Enter, Escape and its close take the cautious
// answer.
TEST(ReplaceQuestion, ThreeButtonsAndOnlyAClickTakesTheFirstTwo)
{
    struct Case {
        const char* what;
        std::function<void(QMessageBox&)> answer;
        Choice choice;
    };
    // Finds the button by its text, because a message box may arrange its buttons differently from
    // one platform style to another.
    const auto click = [](const char* text) {
        return [text](QMessageBox& box) {
            for (QAbstractButton* button : box.buttons())
                if (button->text() == QString::fromUtf8(text))
                    button->click();
        };
    };
    const Case cases[] = {
        { "Replace all", click("全部取代"), Choice::First },
        { "Skip those", click("略過這些"), Choice::Second },
        { "Cancel", click("取消"), Choice::Last },
        { "Enter", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }, Choice::Last },
        { "Escape", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }, Choice::Last },
    };
    for (const Case& c : cases) {
        QStringList buttons;
        // Set before the question is asked, as AskChoice blocks until it is answered. The timer
        // fires inside the box's own event loop, so the locals captured by reference are still
        // alive.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_TRUE(box) << c.what;
            for (QAbstractButton* button : box->buttons())
                buttons << button->text();
            // Comes last because the answer closes the box; the button texts are read before that.
            c.answer(*box);
        });
        EXPECT_EQ(AskChoice("目標資料夾中已有 2 個同名檔案，要全部取代嗎？", "全部取代", "略過這些", "取消"), c.choice)
            << c.what;
        // Sorting makes the check independent of the layout. The expected list follows the code
        // units of the first characters: U+5168, U+53D6, U+7565.
        buttons.sort();
        EXPECT_EQ(buttons, (QStringList { "全部取代", "取消", "略過這些" })) << c.what;
    }
}

// The real question box, as the copy asks it: the two buttons, and only a
// deliberate click on the first replaces anything.
TEST(ReplaceQuestion, OnlyTheFirstButtonSaysYes)
{
    struct Case {
        const char* what;
        std::function<void(QMessageBox&)> answer;
        bool replace;
    };
    // The buttons are taken by index here, so their order is part of what is tested: the first
    // replaces and the second cancels. Enter must give false too, so the replacing button may not
    // be the default.
    const Case cases[] = {
        { "Replace all", [](QMessageBox& box) { box.buttons()[0]->click(); }, true },
        { "Cancel", [](QMessageBox& box) { box.buttons()[1]->click(); }, false },
        { "Enter", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }, false },
        { "Escape", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }, false },
    };
    for (const Case& c : cases) {
        QStringList buttons;
        QString text;
        // As with the three-way box, the timer is set first and acts from within the box's event
        // loop while AskQuestion waits.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_TRUE(box) << c.what;
            text = box->text();
            for (QAbstractButton* button : box->buttons())
                buttons << button->text();
            c.answer(*box);
        });
        EXPECT_EQ(AskQuestion("目標資料夾中已有 2 個同名檔案，要全部取代嗎？", "全部取代", "取消"), c.replace)
            << c.what;
        EXPECT_EQ(text, "目標資料夾中已有 2 個同名檔案，要全部取代嗎？");
        // Compared unsorted, which confirms that indexes 0 and 1 above meant the intended buttons.
        EXPECT_EQ(buttons, (QStringList { "全部取代", "取消" })) << c.what;
    }
}

} // namespace
} // namespace tavo
