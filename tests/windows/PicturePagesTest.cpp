/*
 * Drives the fit, actual-size, quarter-turn and open buttons of the two picture pages and checks
 * what each does to the shown picture, its size and mode, the progress bar and the messages. A
 * table of member pointers lets most viewing cases loop over both pages with the same steps. Each
 * such case first pins the scroll box to a known area, so the fitted size can be worked out
 * exactly. The open cases compare the path handed to a recording program with the one built from
 * the label or the selection grid.
 */
#include "core/pictures/FitArithmetic.h"
#include "core/pictures/PictureLoading.h"
#include "core/pictures/QuarterTurn.h"
#include "support/ArgumentRecorder.h"
#include "support/MainFormControls.h"
#include "support/MainFormFixture.h"
#include "support/TestFiles.h"
#include "support/TestJpeg.h"
#include "windows/MainFormUnit.h"

#include <QApplication>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace tavo {
namespace {

using test::ArgumentRecorder;
using test::Controls;
using test::TempFolder;

// One picture page's controls, so each case runs on both pages.
struct Page {
    const char* name;
    // Index of the page in Notebook1; the zoom case also uses it to pick the form's command method
    // for that page.
    int notebookPage;
    // These are pointers to members, not to controls, so the table can be constant and exist
    // before any form does; a case applies them to Controls(form) with .* to reach the real
    // control.
    ImageControl* Ui::TMainForm::*view;
    QScrollArea* Ui::TMainForm::*scrollBox;
    QToolButton* Ui::TMainForm::*fit;
    QToolButton* Ui::TMainForm::*actualSize;
    QToolButton* Ui::TMainForm::*counterClockwise;
    QToolButton* Ui::TMainForm::*clockwise;
};

// In both rows the P90 button is the counterclockwise one and the N90 button the clockwise one, in
// the order of the struct's fields. Swapping them would make the turn case expect the opposite
// turn.
const Page kPages[] = {
    { "picture page", 1, &Ui::TMainForm::PicView, &Ui::TMainForm::PicViewScroll, &Ui::TMainForm::PVFitSizeBtn,
        &Ui::TMainForm::PVFullSizeBtn, &Ui::TMainForm::PVP90Btn, &Ui::TMainForm::PVN90Btn },
    { "selection page", 2, &Ui::TMainForm::SelectedView, &Ui::TMainForm::SelectedViewScroll,
        &Ui::TMainForm::SVFitSizeBtn, &Ui::TMainForm::SVFullSizeBtn, &Ui::TMainForm::SVP90Btn,
        &Ui::TMainForm::SVN90Btn },
};

// The cases share one window; each finds it as a fresh one is.
class PicturePagesTest : public test::SharedMainFormTest {
protected:
    void SetUp() override
    {
        SharedMainFormTest::SetUp();
        // The window has to be shown and its events run before a case starts, as isVisible() on a
        // scroll bar is false while its window is hidden.
        form->show();
        QApplication::processEvents();
    }

    // Shows the page and gives its scroll box a visible area of exactly
    // width x height while no scroll bar shows.
    void SetArea(const Page& page, int width, int height)
    {
        // The page is made current first, because controls on a hidden notebook page don't count
        // as visible and may not be laid out yet.
        Controls(form).Notebook1->setCurrentIndex(page.notebookPage);
        QScrollArea* box = Controls(form).*page.scrollBox;
        box->setFixedSize(width, height);
        // Runs the layout work and whatever the resize posted, so that the caller reads settled
        // sizes.
        QApplication::sendPostedEvents();
        QApplication::processEvents();
    }

    // Writes a picture into the test's folder and returns its path, ready for LoadPicture or the
    // label.
    std::string Jpeg(const std::string& name, int width, int height)
    {
        return test::WriteJpeg(folder.Path() + "/" + name, width, height);
    }

    TempFolder folder;
    // Points to the window all cases share; the fixture doesn't own it and must not delete it.
    TMainForm* form = &Form();
};

TEST_F(PicturePagesTest, FitShowsThePictureWholeInTheVisibleAreaAndActualSizeOnePixelEach)
{
    for (const Page& page : kPages) {
        SCOPED_TRACE(page.name);
        ImageControl& view = *(Controls(form).*page.view);
        QScrollArea& box = *(Controls(form).*page.scrollBox);
        SetArea(page, 600, 400);
        view.SetPicture(LoadPicture(Jpeg("big.jpg", 1600, 1200)));
        // QImage's cache key changes when the pixels are altered or another image is put in, so an
        // equal key later shows that no scaled copy replaced the picture.
        const qint64 pictureKey = view.Picture().cacheKey();

        (Controls(form).*page.fit)->click();
        // The height limits the fit: 400 / 1200 is a third, less than 600 / 1600, and a third of
        // 1600 is 533.
        EXPECT_EQ(view.size(), QSize(533, 400));
        EXPECT_FALSE(view.AutoSize());
        EXPECT_TRUE(view.Stretch());
        // The fit only sizes the control: the picture is the same bitmap.
        EXPECT_EQ(view.Picture().cacheKey(), pictureKey);

        (Controls(form).*page.actualSize)->click();
        QApplication::processEvents();
        EXPECT_EQ(view.size(), QSize(1600, 1200));
        EXPECT_TRUE(view.AutoSize());
        EXPECT_FALSE(view.Stretch());
        ASSERT_TRUE(box.horizontalScrollBar()->isVisible() && box.verticalScrollBar()->isVisible());
        // The bars take their room from the viewport, so a fit made now has less than 600 x 400 to
        // fill.
        const QSize withBars = box.viewport()->size();
        ASSERT_LT(withBars.width(), 600);

        // Measured with the bars showing, then against the whole area.
        (Controls(form).*page.fit)->click();
        EXPECT_EQ(view.size(), FittedSize(1600, 1200, withBars.width(), withBars.height()));
        EXPECT_LT(view.height(), 400);
        // Lets the bars go now that the picture needs none. Without this the next click could
        // still measure the reduced viewport.
        QApplication::processEvents();
        (Controls(form).*page.fit)->click();
        EXPECT_EQ(view.size(), QSize(533, 400));
        EXPECT_EQ(view.Picture().cacheKey(), pictureKey);
    }
}

TEST_F(PicturePagesTest, AFittedPictureFollowsItsAreaAndActualSizeAndAZoomStepKeepTheirSize)
{
    for (const Page& page : kPages) {
        SCOPED_TRACE(page.name);
        ImageControl& view = *(Controls(form).*page.view);
        QScrollArea& box = *(Controls(form).*page.scrollBox);
        // Zoom steps have no button in the table, so they go straight to the form, which has a
        // separate method for each page.
        const auto command = [&](ViewerCommand c) {
            if (page.notebookPage == 1)
                form->PicViewCommand(c, QPoint(10, 10));
            else
                form->SelectedViewCommand(c, QPoint(10, 10));
        };
        // Fitted to the whole area, with no scroll bar left from the change.
        const auto fittedToArea = [&] {
            // The check for hidden bars matters: a bar left behind would shrink the viewport, and
            // a picture fitted to that smaller area would still pass the size comparison.
            const QSize area = box.viewport()->size();
            return !box.horizontalScrollBar()->isVisible() && !box.verticalScrollBar()->isVisible()
                && view.size()
                == FittedSize(view.Picture().width(), view.Picture().height(), area.width(), area.height());
        };
        SetArea(page, 600, 400);
        view.SetPicture(LoadPicture(Jpeg("small.jpg", 100, 50)));
        (Controls(form).*page.fit)->click();
        // Fit also enlarges: the width allows 6 times and the height 8, so 100 x 50 becomes 600 x
        // 300.
        EXPECT_EQ(view.size(), QSize(600, 300));
        // Smaller (the old size would need scroll bars), larger, and taller.
        for (const QSize area : { QSize(300, 200), QSize(900, 700), QSize(500, 900) }) {
            // Only the area changes here, with no click on Fit. The width limits each time, giving
            // 300 x 150, 900 x 450 and 500 x 250.
            SetArea(page, area.width(), area.height());
            EXPECT_TRUE(fittedToArea()) << area.width() << "x" << area.height() << " shows " << view.width() << "x"
                                        << view.height();
            EXPECT_TRUE(view.Stretch());
        }

        // 1:1 stays 1:1.
        (Controls(form).*page.actualSize)->click();
        SetArea(page, 300, 200);
        EXPECT_EQ(view.size(), QSize(100, 50));
        EXPECT_TRUE(view.AutoSize());

        // A step of the zoom's ladder is no fit: it keeps its size.
        (Controls(form).*page.fit)->click();
        command(ViewerCommand::ZoomOut);
        const QSize zoomed = view.size();
        // The fit in the 300 x 200 area was 300 wide. If the step had not made it smaller, the
        // check after the next resize would say nothing about zoomed pictures.
        ASSERT_LT(zoomed.width(), 300);
        SetArea(page, 800, 600);
        EXPECT_EQ(view.size(), zoomed);
        // Fit again, and it follows again.
        (Controls(form).*page.fit)->click();
        SetArea(page, 400, 400);
        EXPECT_TRUE(fittedToArea());
    }
}

TEST_F(PicturePagesTest, FitOnAnEmptyPictureChangesNothingNotEvenTheMode)
{
    for (const Page& page : kPages) {
        SCOPED_TRACE(page.name);
        ImageControl& view = *(Controls(form).*page.view);
        // Depends on the shared window starting the case without a picture and in AutoSize mode. A
        // fit that went through would switch AutoSize off and Stretch on, as it does for a real
        // picture.
        ASSERT_TRUE(view.Picture().isNull());
        const QSize size = view.size();
        (Controls(form).*page.fit)->click();
        EXPECT_EQ(view.size(), size);
        EXPECT_TRUE(view.AutoSize());
        EXPECT_FALSE(view.Stretch());
    }
}

TEST_F(PicturePagesTest, TurnButtonsTurnTheShownPictureThenFitIt)
{
    for (const Page& page : kPages)
        for (bool clockwise : { false, true }) {
            SCOPED_TRACE(::testing::Message() << page.name << (clockwise ? " clockwise" : " counterclockwise"));
            ImageControl& view = *(Controls(form).*page.view);
            SetArea(page, 600, 400);
            view.SetPicture(LoadPicture(Jpeg("wide.jpg", 160, 120)));
            // QImage shares its pixels until one copy changes, so this keeps the unturned picture
            // even after the control has been given the turned one.
            const QImage before = view.Picture();
            // Shown at actual size before: the turn still ends fitted.
            (Controls(form).*page.actualSize)->click();

            (Controls(form).*(clockwise ? page.clockwise : page.counterClockwise))->click();
            EXPECT_TRUE(messages.messages.empty());
            // Both turns give 120 x 160, so the size can't tell them apart; comparing the pixels
            // does.
            EXPECT_EQ(view.Picture(),
                QuarterTurn(before, clockwise ? TurnDirection::Clockwise : TurnDirection::CounterClockwise));
            // The maximum is the picture's width before the turn, and the bar stops at one less,
            // 159, not at its maximum.
            EXPECT_EQ(Controls(form).PB->maximum(), 160);
            EXPECT_EQ(Controls(form).PB->value(), 159);
            EXPECT_TRUE(view.Stretch());
            EXPECT_FALSE(view.AutoSize());
            // The turned 120 x 160 picture is limited by the height: 400 / 160 is 2.5, and 2.5
            // times 120 is 300.
            EXPECT_EQ(view.size(), QSize(300, 400));
        }
}

TEST_F(PicturePagesTest, TurningAOnePixelPictureLeavesTheBarAtZeroOfOne)
{
    Controls(form).PicView->SetPicture(LoadPicture(Jpeg("dot.jpg", 1, 1)));
    const QImage before = Controls(form).PicView->Picture();
    Controls(form).PVN90Btn->click();
    EXPECT_EQ(Controls(form).PicView->Picture(), before);
    // The same rule as for the wide picture: a width of 1 gives a maximum of 1 and a last value of
    // 0.
    EXPECT_EQ(Controls(form).PB->maximum(), 1);
    EXPECT_EQ(Controls(form).PB->value(), 0);
}

TEST_F(PicturePagesTest, TurnOfAnEmptyPreviewChangesNeitherPictureNorBar)
{
    // Values a turn would not leave, as it ends with the value one below the maximum. The maximum
    // is set first because QProgressBar ignores a value outside its range.
    Controls(form).PB->setMaximum(77);
    Controls(form).PB->setValue(33);
    const QSize size = Controls(form).SelectedView->size();
    Controls(form).SVP90Btn->click();
    Controls(form).SVN90Btn->click();
    EXPECT_TRUE(Controls(form).SelectedView->Picture().isNull());
    EXPECT_EQ(Controls(form).SelectedView->size(), size);
    EXPECT_EQ(Controls(form).PB->maximum(), 77);
    EXPECT_EQ(Controls(form).PB->value(), 33);
    EXPECT_TRUE(messages.messages.empty());
}

// Runs in a folder of the test's own, as a relative path means the current one.
class InFolder {
public:
    explicit InFolder(const std::string& path)
        : previous_(std::filesystem::current_path())
    {
        std::filesystem::current_path(path);
    }
    // The current folder belongs to the whole process, so it is put back for the cases that
    // follow. As a local of the test, the object does this before the fixture's temporary folder
    // is destroyed.
    ~InFolder() { std::filesystem::current_path(previous_); }

private:
    std::filesystem::path previous_;
};

TEST_F(PicturePagesTest, OpenButtonsHandTheBuiltPathToTheTypesProgram)
{
    const ArgumentRecorder& recorder = ArgumentRecorder::Instance();
    InFolder here(folder.Path());

    // Before any picture, the label's own text names a file in the current folder.
    recorder.Clear();
    // No file of that name exists yet, so this click only gives a message. The same click after
    // the file is written opens it, and the relative name arrives as a full path.
    Controls(form).PVOpenAppBtn->click();
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "The specified file was not found.");
    EXPECT_EQ(messages.messages[0].icon, MessageIcon::None);
    test::WriteJpeg(folder.Path() + "/FileDescript", 8, 8);
    Controls(form).PVOpenAppBtn->click();
    EXPECT_EQ(recorder.WaitForArgument(), folder.Path() + "/FileDescript");

    // The label's path, turned pictures opening as the file on disk is.
    recorder.Clear();
    // The space and the non-ASCII character, given as UTF-8 bytes, check that such a path arrives
    // whole as a single argument.
    const std::string shown = Jpeg("shown \xe5\x9c\x96.jpg", 8, 8);
    Controls(form).FileDescript->setText(QString::fromStdString(shown));
    Controls(form).PVOpenAppBtn->click();
    EXPECT_EQ(recorder.WaitForArgument(), shown);

    // No row chosen: the header row's texts, joined by a separator.
    recorder.Clear();
    // SetCell takes column, then row. The path is column 2, a separator and column 0, so the
    // headings name a folder that doesn't exist, and the message is about the path, not the file.
    Controls(form).SelectedGrid->SetCell(0, 0, QStringLiteral("檔案名稱"));
    Controls(form).SelectedGrid->SetCell(2, 0, QStringLiteral("所在路徑"));
    Controls(form).SVOpenAppBtn->click();
    ASSERT_EQ(messages.messages.size(), 2u);
    EXPECT_EQ(messages.messages[1].text, "The specified path was not found.");
    // With a real name and folder put in row 0 the same button opens the file, which shows that
    // row 0 is what it reads when no row is chosen.
    Controls(form).SelectedGrid->SetCell(0, 0, QStringLiteral("listed.jpg"));
    Controls(form).SelectedGrid->SetCell(2, 0, QString::fromStdString(folder.Path()));
    test::WriteJpeg(folder.Path() + "/listed.jpg", 8, 8);
    Controls(form).SVOpenAppBtn->click();
    EXPECT_EQ(recorder.WaitForArgument(), folder.Path() + "/listed.jpg");
    // Still the two messages from the failed clicks: the opens that worked added none.
    EXPECT_EQ(messages.messages.size(), 2u);
}

TEST_F(PicturePagesTest, OpenButtonsShowAFailureOnceAndChangeNothing)
{
    // The first two differ in what is missing: only the file, or its folder too, which changes the
    // message. The third file does exist, so the open gets as far as looking for a program.
    const struct {
        const char* what;
        std::string file;
        const char* message;
    } cases[] = {
        { "missing file", folder.Path() + "/gone.jpg", "The specified file was not found." },
        { "missing folder", folder.Path() + "/gone/a.jpg", "The specified path was not found." },
        { "no program", folder.WriteFile("notes.tavo", "plain words\n"),
            "There is no application associated with "
            "the given filename extension." },
    };
    for (const auto& c : cases) {
        // Emptied for each case, so that a size of 1 means this one click gave exactly one
        // message.
        messages.messages.clear();
        const QString caption = QString::fromStdString(c.file);
        Controls(form).FileDescript->setText(caption);
        Controls(form).PVOpenAppBtn->click();
        ASSERT_EQ(messages.messages.size(), 1u) << c.what;
        EXPECT_EQ(messages.messages[0].text, c.message) << c.what;
        EXPECT_EQ(Controls(form).FileDescript->text(), caption);
    }
}

} // namespace
} // namespace tavo
