#include "windows/MainFormUnit.h"

#include "core/base/FileText.h"
#include "core/base/ReportText.h"
#include "core/base/ScopedOverride.h"
#include "core/pictures/FitArithmetic.h"
#include "core/pictures/PictureLoading.h"
#include "support/MainFormControls.h"
#include "support/MainFormFixture.h"
#include "support/MessageRecorder.h"
#include "support/TestFiles.h"
#include "support/TestJpeg.h"
#include "support/Wait.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWheelEvent>
#include <algorithm>
#include <gtest/gtest.h>

namespace tavo {
namespace {

using test::Controls;
using test::RunJs;
using test::WaitFor;

// The main window, shown and active, on a folder of the test's own.
// Counts the key presses and releases a widget has been given.
class KeyCounter : public QObject {
public:
    explicit KeyCounter(QWidget& widget) { widget.installEventFilter(this); }
    int taken = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        taken += event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
        return false;
    }
};

class PictureKeysTest : public ::testing::Test {
protected:
    // Writes the pictures (name, width x height; an empty size writes a file
    // that is no picture) and opens the window on their folder.
    void Start(const std::vector<std::pair<std::string, QSize>>& pictures)
    {
        folder = temp.MakeFolder("photos");
        for (const auto& [name, size] : pictures) {
            if (size.isEmpty())
                test::WriteWholeFile(folder + "/" + name, "no picture at all\n");
            else
                test::WriteJpeg(folder + "/" + name, size.width(), size.height());
        }
        temp.WriteFile("TAVOPhoto.ini", "[General]\nDefault_Path=" + folder + "\n");
        ScopedSettingsFile settings(temp.Path() + "/TAVOPhoto.ini");
        form = TMainForm::Create();
        form->resize(1000, 700);
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        ASSERT_TRUE(WaitFor([&] { return !Controls(form).IconView->Loading(); }));
        ASSERT_EQ(RunJs(Controls(form).IconView->Page(), "document.links.length").toInt(), int(pictures.size()));
    }

    // Clicks the label of the index-th picture of the page.
    void ClickLabel(int index)
    {
        const QString caption = Controls(form).FileDescript->text();
        RunJs(Controls(form).IconView->Page(), QString("document.links[%1].click()").arg(index));
        ASSERT_TRUE(
            WaitFor([&] { return Controls(form).FileDescript->text() != caption || !messages.messages.empty(); }));
    }

    // A key pressed and let go where the keyboard's input goes, and the
    // picture it asked for shown.
    void Press(int key, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, Qt::Key(key), modifiers);
        ASSERT_TRUE(test::WaitForPictures(*form));
    }

    QString Caption(const std::string& name) const { return DecodeFileBytes(folder + "/" + name); }

    // The point of the picture (in its own pixels) shown at a point of the view.
    QPointF PictureAt(QPoint inView) const
    {
        const ImageControl& view = *Controls(form).PicView;
        return QPointF(inView - view.pos()) * (double(view.Picture().width()) / view.width());
    }

    void Wheel(QWidget* at, QPoint position, int angle, Qt::KeyboardModifiers modifiers)
    {
        QWheelEvent event(QPointF(position), QPointF(at->mapToGlobal(position)), QPoint(), QPoint(0, angle),
            Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(at, &event);
    }

    bool FittedInView() const
    {
        const QImage& picture = Controls(form).PicView->Picture();
        const QSize area = Controls(form).PicViewScroll->viewport()->size();
        return Controls(form).PicView->Stretch()
            && Controls(form).PicView->size()
            == FittedSize(picture.width(), picture.height(), area.width(), area.height());
    }

    test::MessageRecorder messages;
    test::TempFolder temp;
    std::string folder;
    std::unique_ptr<TMainForm> form;
};

TEST_F(PictureKeysTest, KeysViewThePagesPicturesInItsOrderAsClicksOnTheirLabels)
{
    // In page order; each picture's width tells it apart.
    const std::vector<std::string> page = { "9.jpg", "10.jpg", "a b.jpg", "it's \"q\".jpg", "\xB7\xD3\xff.jpg" };
    std::vector<std::pair<std::string, QSize>> pictures;
    for (std::size_t i = page.size(); i-- > 0;)
        pictures.push_back({ page[i], QSize(20 + 10 * int(i), 30) });
    Start(pictures);
    const QString totals = Controls(form).SelectedTotalFiles->text();
    ClickLabel(1);
    ASSERT_EQ(Controls(form).FileDescript->text(), Caption("10.jpg"));
    // The label was clicked in the page: the keys go to the picture now.
    EXPECT_EQ(QApplication::focusWidget(), Controls(form).PicViewScroll);

    const struct {
        int key;
        std::size_t shown;
    } steps[] = {
        { Qt::Key_Right, 2 },
        { Qt::Key_Space, 3 },
        { Qt::Key_PageDown, 4 },
        { Qt::Key_Right, 4 }, // the last: nothing
        { Qt::Key_Home, 0 },
        { Qt::Key_Home, 0 }, // there already: nothing
        { Qt::Key_Left, 0 }, // the first: nothing
        { Qt::Key_Backspace, 0 },
        { Qt::Key_End, 4 },
        { Qt::Key_End, 4 },
        { Qt::Key_Backspace, 3 },
        { Qt::Key_PageUp, 2 },
        { Qt::Key_Left, 1 },
    };
    for (const auto& step : steps) {
        const qint64 before = Controls(form).PicView->Picture().cacheKey();
        const QString caption = Controls(form).FileDescript->text();
        Press(step.key);
        SCOPED_TRACE(QKeySequence(step.key).toString().toStdString());
        EXPECT_EQ(Controls(form).FileDescript->text(), Caption(page[step.shown]));
        EXPECT_EQ(Controls(form).PicView->Picture().width(), 20 + 10 * int(step.shown));
        EXPECT_EQ(Controls(form).TabSet1->TabIndex(), 1);
        if (Controls(form).FileDescript->text() == caption)
            EXPECT_EQ(Controls(form).PicView->Picture().cacheKey(), before) << "viewed again at the end";
        else
            EXPECT_TRUE(FittedInView()) << "as a click, every picture viewed is fitted";
    }
    // Viewing adds nothing to the selection list.
    EXPECT_TRUE(Controls(form).SelectedGrid->Cell(0, 1).isEmpty());
    EXPECT_EQ(Controls(form).SelectedTotalFiles->text(), totals);
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(PictureKeysTest, APictureThatCannotBeLoadedIsReportedAsForAClickAndTheWalkGoesOnFromIt)
{
    Start({ { "a.jpg", QSize(40, 30) }, { "b.jpg", QSize() }, { "c.jpg", QSize(60, 30) } });
    QString report;
    try {
        LoadPicture(folder + "/b.jpg");
    } catch (const std::exception& error) {
        report = ReportText(QString::fromUtf8(error.what()));
    }
    ASSERT_FALSE(report.isEmpty());
    ClickLabel(0);
    Press(Qt::Key_Right);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages.back().text, report);
    EXPECT_EQ(messages.messages.back().icon, MessageIcon::Error);
    EXPECT_EQ(Controls(form).FileDescript->text(), Caption("a.jpg"));
    EXPECT_EQ(Controls(form).PicView->Picture().width(), 40);
    Press(Qt::Key_Right);
    EXPECT_EQ(Controls(form).FileDescript->text(), Caption("c.jpg"));
    Press(Qt::Key_Left);
    ASSERT_EQ(messages.messages.size(), 2u);
    EXPECT_EQ(messages.messages.back().text, report);
    Press(Qt::Key_Left);
    EXPECT_EQ(Controls(form).FileDescript->text(), Caption("a.jpg"));
    EXPECT_EQ(messages.messages.size(), 2u);
}

TEST_F(PictureKeysTest, KeysThatComeWhileAPictureLoadsOrTurnsAreAllTakenAndAHeldKeyMovesOneAtATime)
{
    std::vector<std::pair<std::string, QSize>> pictures;
    for (int i = 0; i < 8; ++i)
        pictures.push_back({ "p" + std::to_string(i) + ".jpg", QSize(20 + 10 * i, 30) });
    Start(pictures);
    ClickLabel(0);
    QWidget* keys = QApplication::focusWidget();
    ASSERT_EQ(keys, Controls(form).PicViewScroll);
    KeyCounter counter(*keys);
    int posted = 0;
    const auto post = [keys, &posted](int key, bool repeat) {
        QCoreApplication::postEvent(keys, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, QString(), repeat));
        QCoreApplication::postEvent(keys, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, QString(), repeat));
        posted += 2;
    };
    // Until every key posted has been taken, what that queued has run, no
    // picture is loading (a command kept for later runs once its picture is
    // there), and what the keys asked for is shown.
    const auto settle = [&](const std::string& shown) {
        ASSERT_TRUE(WaitFor([&] { return counter.taken == posted; }));
        ASSERT_TRUE(test::HandlePostedEvents());
        ASSERT_TRUE(test::WaitForPictures(*form));
        ASSERT_TRUE(WaitFor([&] { return Controls(form).FileDescript->text() == Caption(shown); }));
    };

    // Three presses queued behind each other (each load runs to its end
    // before the next press is taken): all three are taken.
    for (int i = 0; i < 3; ++i)
        post(Qt::Key_Right, false);
    settle("p3.jpg");
    EXPECT_EQ(Controls(form).FileDescript->text(), Caption("p3.jpg"));

    // A held key's repeats that piled up during one load move one picture.
    for (int i = 0; i < 5; ++i)
        post(Qt::Key_Right, true);
    settle("p4.jpg");
    EXPECT_EQ(Controls(form).FileDescript->text(), Caption("p4.jpg"));

    // A turn and the keys behind it: the next picture is viewed after the
    // turn, and the turn queued behind it turns that one once it is there.
    post(Qt::Key_BracketRight, false);
    post(Qt::Key_Right, false);
    post(Qt::Key_BracketLeft, false);
    settle("p5.jpg");
    EXPECT_EQ(Controls(form).FileDescript->text(), Caption("p5.jpg"));
    EXPECT_EQ(Controls(form).PicView->Picture().size(), QSize(30, 70));
    EXPECT_TRUE(FittedInView());
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(PictureKeysTest, AFiftyMegapixelClickLeavesTheWindowAnsweringAndTheLastClickedPictureWins)
{
    Start({ { "small.jpg", QSize(64, 48) } });
    const int width = 8660, height = 5774; // 50 megapixels
    test::WriteJpeg(folder + "/big.jpg", width, height);
    Controls(form).DirectoryListBox1->Update();
    ASSERT_TRUE(WaitFor([&] { return !Controls(form).IconView->Loading(); }));
    ASSERT_EQ(RunJs(Controls(form).IconView->Page(), "document.links.length").toInt(), 2);

    // Whether the big picture was still being read when the click on the
    // small one came.
    bool loadingWhenTheSecondCame = false;
    const WebView::BeforeNavigate navigate = Controls(form).IconView->OnBeforeNavigate2;
    const ScopedOverride<WebView::BeforeNavigate> watching(
        Controls(form).IconView->OnBeforeNavigate2, [&, navigate](const std::string& url, bool& cancel) {
            if (url.find("small") != std::string::npos)
                loadingWhenTheSecondCame = form->PicturesLoading();
            navigate(url, cancel);
        });
    // What the picture page shows, sampled as often as the window's thread
    // takes a timer, and how often that was while a picture was being read.
    // The first time it is, the window is resized and the small picture's
    // label clicked, without waiting for either.
    std::vector<int> shownWidths;
    int ticksWhileLoading = 0;
    bool secondClicked = false;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        ticksWhileLoading += form->PicturesLoading();
        const int shown = Controls(form).PicView->Picture().width();
        if (shownWidths.empty() || shownWidths.back() != shown)
            shownWidths.push_back(shown);
        if (!secondClicked && form->PicturesLoading()) {
            secondClicked = true;
            form->resize(900, 650);
            // Names in order: big.jpg, small.jpg.
            Controls(form).IconView->Page()->runJavaScript("document.links[1].click()");
        }
    });
    sampler.start(1);

    RunJs(Controls(form).IconView->Page(), "document.links[0].click()");
    ASSERT_TRUE(WaitFor([&] { return Controls(form).FileDescript->text() == Caption("small.jpg"); }));
    ASSERT_TRUE(test::WaitForPictures(*form));
    // What the loads had posted by then has been handled.
    ASSERT_TRUE(test::HandlePostedEvents());
    sampler.stop();

    EXPECT_EQ(Controls(form).FileDescript->text(), Caption("small.jpg"));
    EXPECT_EQ(Controls(form).PicView->Picture().size(), QSize(64, 48));
    EXPECT_TRUE(FittedInView());
    EXPECT_GT(ticksWhileLoading, 0) << "the window handled no event while the picture was read";
    // Once the last clicked picture shows, nothing replaces it; when its
    // click came before the big one was there, that never showed at all.
    ASSERT_FALSE(shownWidths.empty());
    EXPECT_EQ(shownWidths.back(), 64);
    const auto firstSmall = std::find(shownWidths.begin(), shownWidths.end(), 64);
    EXPECT_EQ(std::find(firstSmall, shownWidths.end(), width), shownWidths.end());
    if (loadingWhenTheSecondCame) {
        EXPECT_EQ(std::find(shownWidths.begin(), shownWidths.end(), width), shownWidths.end());
    }
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(PictureKeysTest, OnAPageWithoutPicturesTheKeysDoNothing)
{
    Start({});
    Controls(form).TabSet1->SetTabIndex(1);
    ASSERT_EQ(QApplication::focusWidget(), Controls(form).PicViewScroll);
    const QString caption = Controls(form).FileDescript->text();
    for (int key : { Qt::Key_Right, Qt::Key_Left, Qt::Key_Home, Qt::Key_End, Qt::Key_Plus, Qt::Key_Minus, Qt::Key_1,
             Qt::Key_F, Qt::Key_BracketLeft, Qt::Key_BracketRight })
        Press(key);
    EXPECT_EQ(Controls(form).FileDescript->text(), caption);
    EXPECT_TRUE(Controls(form).PicView->Picture().isNull());
    EXPECT_EQ(Controls(form).TabSet1->TabIndex(), 1);
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(PictureKeysTest, ZoomStepsAroundThePointerFitAndActualSizeByKeysWheelAndDoubleClick)
{
    Start({ { "big.jpg", QSize(1600, 1200) } });
    Controls(form).PicViewScroll->setFixedSize(600, 400);
    ClickLabel(0);
    ASSERT_EQ(Controls(form).PicView->size(), QSize(533, 400));
    ImageControl& view = *Controls(form).PicView;
    QScrollArea& box = *Controls(form).PicViewScroll;
    QCursor::setPos(form->mapToGlobal(QPoint(-50, -50))); // off the view: keys zoom around its middle

    const struct {
        int key;
        QSize size;
    } keys[] = {
        { Qt::Key_Plus, { 800, 600 } }, // a third (533 / 1600) to a half
        { Qt::Key_Plus, { 1067, 800 } }, // two thirds
        { Qt::Key_Minus, { 800, 600 } },
        { Qt::Key_Equal, { 1067, 800 } },
        { Qt::Key_1, { 1600, 1200 } },
        { Qt::Key_0, { 533, 400 } },
        { Qt::Key_Minus, { 400, 300 } },
        { Qt::Key_F, { 533, 400 } },
    };
    for (const auto& step : keys) {
        SCOPED_TRACE(QKeySequence(step.key).toString().toStdString());
        const QPointF middle = PictureAt(box.viewport()->rect().center());
        Press(step.key);
        EXPECT_EQ(view.size(), step.size);
        // A picture smaller than the view stays at its corner; a larger one
        // keeps the point under the pointer.
        const bool zoom = step.key == Qt::Key_Plus || step.key == Qt::Key_Minus || step.key == Qt::Key_Equal;
        if (zoom && view.width() > box.viewport()->width() && view.height() > box.viewport()->height()) {
            const QPointF after = PictureAt(box.viewport()->rect().center());
            EXPECT_NEAR(after.x(), middle.x(), 3);
            EXPECT_NEAR(after.y(), middle.y(), 3);
        }
    }
    EXPECT_TRUE(view.AutoSize() == false && view.Stretch());

    // Ctrl + wheel: a step per notch around the pointer, a touchpad's small
    // turns adding up to a notch.
    const QPoint pointer(100, 300);
    const QPointF under = PictureAt(pointer);
    Wheel(&view, view.mapFrom(box.viewport(), pointer), 120, Qt::ControlModifier);
    EXPECT_EQ(view.size(), QSize(800, 600));
    EXPECT_NEAR(PictureAt(pointer).x(), under.x(), 3);
    EXPECT_NEAR(PictureAt(pointer).y(), under.y(), 3);
    Wheel(&view, view.mapFrom(box.viewport(), pointer), -40, Qt::ControlModifier);
    Wheel(&view, view.mapFrom(box.viewport(), pointer), -40, Qt::ControlModifier);
    EXPECT_EQ(view.size(), QSize(800, 600));
    Wheel(&view, view.mapFrom(box.viewport(), pointer), -40, Qt::ControlModifier);
    EXPECT_EQ(view.size(), QSize(533, 400));

    // The wheel alone scrolls and leaves the size. The picture leaves it to
    // the viewport, where a test's own event does not go by itself.
    Press(Qt::Key_1);
    const int top = box.verticalScrollBar()->value();
    Wheel(&view, view.mapFrom(box.viewport(), pointer), -120, Qt::NoModifier);
    Wheel(box.viewport(), pointer, -120, Qt::NoModifier);
    EXPECT_GT(box.verticalScrollBar()->value(), top);
    EXPECT_EQ(view.size(), QSize(1600, 1200));

    // A drag pans the picture larger than the view.
    box.horizontalScrollBar()->setValue(100);
    box.verticalScrollBar()->setValue(100);
    const QPoint from = view.mapFrom(box.viewport(), QPoint(300, 200));
    QTest::mousePress(&view, Qt::LeftButton, {}, from);
    QTest::mouseMove(&view, from + QPoint(-120, -60));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, from + QPoint(-120, -60));
    EXPECT_EQ(box.horizontalScrollBar()->value(), 220);
    EXPECT_EQ(box.verticalScrollBar()->value(), 160);

    // A double-click toggles Fit and 1:1.
    QTest::mouseDClick(&view, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(view.size(), QSize(533, 400));
    QTest::mouseDClick(&view, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(view.AutoSize());
    EXPECT_EQ(view.size(), QSize(1600, 1200));
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(PictureKeysTest, F11ShowsThePicturePageFullScreenAndEscapeComesBackThenGoesToTheThumbnails)
{
    Start({ { "a.jpg", QSize(1600, 1200) }, { "b.jpg", QSize(1200, 1600) } });
    ClickLabel(0);
    const QSize windowed = Controls(form).PicView->size();
    const int side = Controls(form).Splitter1->sizes().value(0);
    ASSERT_TRUE(FittedInView());

    Press(Qt::Key_F11);
    EXPECT_TRUE(form->isFullScreen());
    EXPECT_FALSE(Controls(form).Panel1->isVisible());
    EXPECT_FALSE(Controls(form).Panel5->isVisible());
    EXPECT_TRUE(Controls(form).PicViewScroll->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), Controls(form).PicViewScroll);
    // The fitted picture is fitted to the whole screen.
    EXPECT_TRUE(WaitFor([&] { return FittedInView() && Controls(form).PicView->width() > windowed.width(); }));
    // The keys go on working there.
    Press(Qt::Key_Right);
    EXPECT_EQ(Controls(form).FileDescript->text(), Caption("b.jpg"));
    EXPECT_TRUE(form->isFullScreen());

    Press(Qt::Key_Escape);
    EXPECT_FALSE(form->isFullScreen());
    EXPECT_TRUE(Controls(form).Panel1->isVisible());
    EXPECT_TRUE(Controls(form).Panel5->isVisible());
    EXPECT_EQ(Controls(form).Splitter1->sizes().value(0), side);
    EXPECT_EQ(Controls(form).TabSet1->TabIndex(), 1);
    EXPECT_TRUE(WaitFor([&] { return FittedInView(); }));

    // A picture zoomed in full screen keeps its size on the way out.
    const QSize windowedBox = Controls(form).PicViewScroll->size();
    Press(Qt::Key_F11);
    ASSERT_TRUE(WaitFor([&] { return FittedInView() && Controls(form).PicView->height() > windowed.height(); }));
    Press(Qt::Key_Minus);
    const QSize zoomed = Controls(form).PicView->size();
    Press(Qt::Key_F11);
    EXPECT_FALSE(form->isFullScreen());
    // Once the box is back at its windowed size, and what that resize posted
    // has been handled.
    ASSERT_TRUE(WaitFor([&] { return Controls(form).PicViewScroll->size() == windowedBox; }));
    ASSERT_TRUE(test::HandlePostedEvents());
    EXPECT_EQ(Controls(form).PicView->size(), zoomed);

    Press(Qt::Key_Escape);
    EXPECT_EQ(Controls(form).TabSet1->TabIndex(), 0);
    EXPECT_EQ(Controls(form).Notebook1->currentIndex(), 0);
    // On the thumbnail page F11 is no business of the picture's.
    EXPECT_FALSE(form->isFullScreen());

    // Out of full screen by the window manager's doing: the page comes back whole.
    Controls(form).TabSet1->SetTabIndex(1);
    Press(Qt::Key_F11);
    ASSERT_TRUE(form->PictureFullScreen());
    form->setWindowState(form->windowState() & ~Qt::WindowFullScreen);
    EXPECT_FALSE(form->PictureFullScreen());
    EXPECT_TRUE(Controls(form).Panel1->isVisible());
    EXPECT_TRUE(Controls(form).Panel5->isVisible());
    Press(Qt::Key_Escape);
    EXPECT_EQ(Controls(form).TabSet1->TabIndex(), 0);

    // Closing full screen brings the window back first.
    Controls(form).TabSet1->SetTabIndex(1);
    Press(Qt::Key_F11);
    ASSERT_TRUE(form->isFullScreen());
    form->close();
    EXPECT_FALSE(form->windowState() & Qt::WindowFullScreen);
    EXPECT_FALSE(Controls(form).Panel1->isHidden());
    EXPECT_EQ(Controls(form).Splitter1->sizes().value(0), side);
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(PictureKeysTest, ThePreviewZoomsFitsAndTurnsByKeysAndLeavesTheWalkToTheList)
{
    Start({ { "a.jpg", QSize(400, 200) }, { "b.jpg", QSize(300, 100) } });
    ASSERT_TRUE(form->AddToSelection("b.jpg", 1024, folder));
    Controls(form).TabSet1->SetTabIndex(2);
    form->SelectedGridSelectCell(0, 1);
    ASSERT_TRUE(test::WaitForPictures(*form));
    ImageControl& preview = *Controls(form).SelectedView;
    ASSERT_EQ(preview.Picture().size(), QSize(300, 100));
    const QSize fitted = preview.size();
    Controls(form).SelectedViewScroll->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), Controls(form).SelectedViewScroll);
    const QString caption = Controls(form).FileDescript->text();

    Press(Qt::Key_1);
    EXPECT_EQ(preview.size(), QSize(300, 100));
    Press(Qt::Key_F);
    EXPECT_EQ(preview.size(), fitted);
    Press(Qt::Key_Minus);
    EXPECT_LT(preview.width(), fitted.width());
    Press(Qt::Key_BracketRight);
    EXPECT_EQ(preview.Picture().size(), QSize(100, 300));
    Press(Qt::Key_BracketLeft);
    EXPECT_EQ(preview.Picture().size(), QSize(300, 100));
    // Neither a walk nor full screen here.
    for (int key : { Qt::Key_Right, Qt::Key_End, Qt::Key_F11, Qt::Key_Escape })
        Press(key);
    EXPECT_EQ(Controls(form).FileDescript->text(), caption);
    EXPECT_TRUE(Controls(form).PicView->Picture().isNull());
    EXPECT_FALSE(form->isFullScreen());
    EXPECT_EQ(Controls(form).TabSet1->TabIndex(), 2);
    EXPECT_TRUE(messages.messages.empty());
}

} // namespace
} // namespace tavo
