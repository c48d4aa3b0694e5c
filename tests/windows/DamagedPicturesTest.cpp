/*
 * Drives the real main window over folders of test pictures and checks what the user gets to see
 * when a picture cannot be loaded or a name looks like markup. A derived fixture first fills the
 * list of files in SetUp; Start then writes them, points the settings at the folder and opens the
 * window. Pictures are picked through the loaded page, by script or by mouse, and the outcome is
 * read from the window's controls and the message recorder. The position in the file list doubles
 * as the link number on the page, so the list has to be in name order.
 */
#include "windows/MainFormUnit.h"

#include "core/base/FileText.h"
#include "core/base/ReportText.h"
#include "core/pictures/PictureLoading.h"
#include "support/DamagedFiles.h"
#include "support/MainFormControls.h"
#include "support/MessageRecorder.h"
#include "support/TestFiles.h"
#include "support/TestJpeg.h"
#include "support/Wait.h"
#include "windows/CopyFormUnit.h"
#include "windows/IniFormUnit.h"

#include <QImageWriter>
#include <QTest>
#include <QTextDocument>
#include <QWebEngineView>
#include <gtest/gtest.h>

namespace tavo {
namespace {

using test::Controls;
using test::RunJs;
using test::WaitFor;

// The main window on a folder of the test's own, with its page loaded.
class PictureFolderTest : public ::testing::Test {
protected:
    // Runs after SetUp has filled files, since it writes what the list holds at that moment. The
    // pictures and the settings file must exist before the window is created, because the window
    // finds the folder through Default_Path.
    void Start(const std::string& folderName = "photos")
    {
        folder = temp.MakeFolder(folderName);
        for (const auto& [name, make] : files)
            make(folder + "/" + name);
        temp.WriteFile("TAVOPhoto.ini", "[General]\nDefault_Path=" + folder + "\n");
        // Lives only until Start returns, so the redirection covers creating the window and
        // loading its first page.
        ScopedSettingsFile settings(temp.Path() + "/TAVOPhoto.ini");
        form = TMainForm::Create();
        form->resize(1000, 700);
        form->show();
        ASSERT_TRUE(WaitFor([&] { return !Controls(form).IconView->Loading(); }));
        // One link per picture proves that the index used by ClickLabel reaches as far as the list
        // does.
        ASSERT_EQ(Js("document.links.length").toInt(), int(files.size()));
    }

    QVariant Js(const QString& script) { return RunJs(Controls(form).IconView->Page(), script); }

    // Clicks the label of the index-th picture (pictures are in name order)
    // and waits until one more message was shown or the caption changed.
    bool ClickLabel(int index)
    {
        // Both starting values are taken before the click; read afterwards, they might already
        // include its effect and the wait would run out. A click that changes neither makes the
        // result false.
        const std::size_t shown = messages.messages.size();
        const QString caption = Controls(form).FileDescript->text();
        Js(QString("document.links[%1].click()").arg(index));
        return WaitFor(
            [&] { return messages.messages.size() != shown || Controls(form).FileDescript->text() != caption; });
    }

    // The report LoadPicture's failure makes for path.
    static QString ReportFor(const std::string& path)
    {
        // The expected text comes from loading the same file again here, so the tests hold no copy
        // of the loader's wording. A file that loads gives a null string, which matches no report
        // that has text.
        try {
            LoadPicture(path);
        } catch (const std::exception& error) {
            return ReportText(QString::fromUtf8(error.what()));
        }
        return QString();
    }

    // Name and maker of each picture. Start calls the makers, so whatever they capture must live
    // until then.
    std::vector<std::pair<std::string, std::function<void(const std::string& path)>>> files;
    // Members are destroyed in reverse order: the window goes first, while its folder and this
    // recorder still exist.
    test::MessageRecorder messages;
    test::TempFolder temp;
    std::string folder;
    std::unique_ptr<TMainForm> form;
};

// The format is given explicitly, so the content is PNG even when the path ends in .jpg. The fill
// is needed because a new QImage starts with uninitialised pixels.
void WritePng(const std::string& path)
{
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QImageWriter(QString::fromStdString(path), "png").write(picture);
}

// One good picture at index 0, followed by seven that must fail. The leading letters keep the list
// in name order, so index and link number agree.
class DamagedPicturesTest : public PictureFolderTest {
protected:
    void SetUp() override
    {
        // The makers run later, from Start. Capturing this reference ties them to the member it
        // names, not to a local of SetUp, so they stay valid.
        const test::TempFolder& scratch = other;
        files = {
            { "a good.jpg", [](const std::string& path) { test::WriteJpeg(path, 64, 48); } },
            { "b empty.jpg", [](const std::string& path) { test::WriteWholeFile(path, ""); } },
            { "c cut.jpg",
                [&scratch](const std::string& path) {
                    // The helper's own file goes to the scratch folder and only its bytes are
                    // copied to path. A helper file left beside the pictures could add a link and
                    // upset the count in Start.
                    test::WriteWholeFile(
                        path, test::ReadFile(test::CutJpeg(scratch, "cut.jpg", std::string("\xFF\xC4", 2), 9)));
                } },
            { "d png.jpg", &WritePng },
            { "e garbage.bmp",
                [](const std::string& path) { test::WriteWholeFile(path, "BM\x11\x22\x33 garbage, no header"); } },
            { "f text.jpg", [](const std::string& path) { test::WriteWholeFile(path, "just some words\n"); } },
            { "g bomb.jpg",
                [&scratch](const std::string& path) {
                    // 65500 by 65500 is 4,290,250,000 pixels, far more than a test could sensibly
                    // hold in memory.
                    test::WriteWholeFile(path, test::ReadFile(test::FrameOnlyJpeg(scratch, "bomb.jpg", 65500, 65500)));
                } },
            { "h bomb.bmp",
                [&scratch](const std::string& path) {
                    // 1000000 by 1000000 is 10^12 pixels, a count that no longer fits in 32 bits.
                    test::WriteWholeFile(path, test::ReadFile(test::HugeBmp(scratch, "bomb.bmp", 1000000, 1000000)));
                } },
        };
    }

    test::TempFolder other;
};

// Shows the good picture once, then goes through the seven damaged ones twice, which makes 14
// reports. The second round shows that a failure is not remembered and passed over in silence.
TEST_F(DamagedPicturesTest, EveryDamagedPictureIsReportedEachTimeAndThePreviousPictureStays)
{
    Start();
    ASSERT_TRUE(ClickLabel(0));
    const QString caption = DecodeFileBytes(folder + "/a good.jpg");
    ASSERT_EQ(Controls(form).FileDescript->text(), caption);
    ASSERT_TRUE(messages.messages.empty());
    // The cache key identifies the picture's content: an untouched picture keeps it, while a newly
    // loaded one gets another even if it looks the same.
    const qint64 picture = Controls(form).PicView->Picture().cacheKey();
    const QRect shownAt = Controls(form).PicView->geometry();

    std::size_t reports = 0;
    for (int round = 0; round < 2; ++round)
        for (int index = 1; index < int(files.size()); ++index) {
            const std::string& name = files[std::size_t(index)].first;
            SCOPED_TRACE(name);
            // Starting from the first tab gives the later check for tab 1 its meaning: the failed
            // click itself must have switched there.
            Controls(form).TabSet1->SetTabIndex(0);
            ASSERT_TRUE(ClickLabel(index));
            // Counts the running total, so a report that came twice or not at all fails at the
            // picture that caused it.
            ASSERT_EQ(messages.messages.size(), ++reports);
            const test::ShownMessage& report = messages.messages.back();
            EXPECT_EQ(report.icon, MessageIcon::Error);
            EXPECT_EQ(report.text, ReportFor(folder + "/" + name));
            // Words first; libjpeg's bare number never stands alone.
            EXPECT_FALSE(report.text.startsWith(QLatin1String("JPEG error"))) << report.text.toStdString();
            EXPECT_EQ(Controls(form).TabSet1->TabIndex(), 1);
            EXPECT_EQ(Controls(form).FileDescript->text(), caption);
            EXPECT_EQ(Controls(form).PicView->Picture().cacheKey(), picture);
            EXPECT_EQ(Controls(form).PicView->geometry(), shownAt);
        }
    // Nothing more comes after the last one.
    Js("0");
    EXPECT_EQ(messages.messages.size(), reports);
}

// Sends real mouse events where the test above uses the page's own click(), so the way from the
// widget into the page is covered too.
TEST_F(DamagedPicturesTest, ARealMouseClickOnALabelRaisesTheReportEveryTime)
{
    Start();
    auto* view = Controls(form).IconView->findChild<QWebEngineView*>();
    // The web view hands input to an inner widget, its focus proxy; mouse events have to be sent
    // to that one.
    ASSERT_TRUE(view && view->focusProxy());
    for (int click = 0; click < 5; ++click) {
        SCOPED_TRACE(click);
        Controls(form).TabSet1->SetTabIndex(0);
        // The previous click's failure left the other tab in front, so the view must be showing
        // again before a position in it means anything.
        ASSERT_TRUE(WaitFor([&] { return view->isVisible(); }));
        const int index = 5; // f text.jpg
        // Scrolling comes first because the rectangle is measured relative to the visible part of
        // the page. The centre is then used directly as a position in the widget.
        const QVariantList centre = Js(QString("(function () { const link = document.links[%1];"
                                               " link.scrollIntoView({ block: 'center', inline: 'center' });"
                                               " const r = link.getBoundingClientRect();"
                                               " return [r.left + r.width / 2, r.top + r.height / 2]; })()")
                                           .arg(index))
                                        .toList();
        ASSERT_EQ(centre.size(), 2);
        const QPoint at(int(centre[0].toDouble()), int(centre[1].toDouble()));
        const std::size_t shown = messages.messages.size();
        QTest::mouseClick(view->focusProxy(), Qt::LeftButton, {}, at);
        ASSERT_TRUE(WaitFor([&] { return messages.messages.size() > shown; }));
        // The wait ends at the first new message; this check refuses a second one from the same
        // click.
        ASSERT_EQ(messages.messages.size(), shown + 1);
        EXPECT_EQ(messages.messages.back().text, ReportFor(folder + "/f text.jpg"));
    }
    // The script itself does nothing, but waiting for its answer gives a late message time to
    // arrive before the final count.
    Js("0");
    EXPECT_EQ(messages.messages.size(), 5u);
}

// Names that a label left to guess would draw as markup, or not at all.
const char* const kHostileNames[] = {
    "<b>bold<b>.jpg",
    "<script>alert(1)<script>.jpg",
    "fish &amp; chips.jpg",
    "two\nlines.jpg",
};

// The files are sound JPEGs, so whatever goes wrong here comes from their names. A file name
// cannot hold a slash, so closing tags such as </b> cannot occur in them.
class HostileNamesTest : public PictureFolderTest {
protected:
    void SetUp() override
    {
        for (const char* name : kHostileNames)
            files.push_back({ name, [](const std::string& path) { test::WriteJpeg(path, 20, 10); } });
        // Pages list names in name order: "<" sorts before letters.
        std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    }
};

TEST_F(HostileNamesTest, NamesShowExactlyInTheCaptionTheGridTheDialogsAndTheReports)
{
    // The slash in </i> is a path separator, so the pictures lie in a folder inside another, and
    // both parts look like markup.
    Start("<i>photos</i> &amp; more");
    for (int index = 0; index < int(files.size()); ++index) {
        const std::string& name = files[std::size_t(index)].first;
        SCOPED_TRACE(name);
        Controls(form).TabSet1->SetTabIndex(0);
        ASSERT_TRUE(ClickLabel(index));
        const QString path = DecodeFileBytes(folder + "/" + name);
        EXPECT_EQ(Controls(form).FileDescript->text(), path);
        EXPECT_EQ(Controls(form).FileDescript->textFormat(), Qt::PlainText);
        // Drawn as it is, the text takes at least its own width; as markup
        // its tags would vanish.
        if (name.find('\n') == std::string::npos) {
            // The name with a line break is left out: the label draws it on two lines and may be
            // narrower than the whole path measured as one.
            EXPECT_GE(Controls(form).FileDescript->sizeHint().width(),
                Controls(form).FileDescript->fontMetrics().horizontalAdvance(path));
        }

        Js(QString("document.TestForm.ChkBox[%1].click()").arg(index));
        // Boxes stay ticked from round to round, and row 0 belongs to no picture. After index 0
        // there are 2 rows with the picture in row 1; after index 3 there are 5.
        ASSERT_TRUE(WaitFor([&] { return Controls(form).SelectedGrid->RowCount() == index + 2; }));
        EXPECT_EQ(Controls(form).SelectedGrid->Cell(0, index + 1), DecodeFileBytes(name));
        EXPECT_EQ(Controls(form).SelectedGrid->Cell(2, index + 1), DecodeFileBytes(folder));
    }
    EXPECT_TRUE(messages.messages.empty());

    TCopyForm copy(form->SelectedPictures().Rows());
    ASSERT_EQ(copy.FileList->count(), int(files.size()));
    for (int index = 0; index < int(files.size()); ++index)
        EXPECT_EQ(copy.FileList->item(index)->text(), DecodeFileBytes(files[std::size_t(index)].first));
    TINIForm settings(form->Settings());
    EXPECT_EQ(settings.DefaultPath->text(), DecodeFileBytes(folder));

    // A report that names the file gives the name as it is.
    const std::string gone = files.front().first;
    // Removed after the page was built, so the link is still there to click although the file is
    // gone.
    unlink((folder + "/" + gone).c_str());
    Controls(form).TabSet1->SetTabIndex(0);
    ASSERT_TRUE(ClickLabel(0));
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, DecodeFileBytes("Cannot open file " + folder + "/" + gone + "."));
}

} // namespace
} // namespace tavo
