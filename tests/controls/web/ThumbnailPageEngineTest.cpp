// The folder page in the real engine: names of any bytes show, load and
// click back exactly, and nothing they hold ever runs.
#include "controls/web/PageLoader.h"
#include "controls/web/WebView.h"
#include "core/base/FileText.h"
#include "core/files/FileSize.h"
#include "core/page/FolderPage.h"
#include "core/settings/SettingsFile.h"
#include "support/TestFiles.h"
#include "support/TestJpeg.h"
#include "support/Wait.h"

#include <QSignalSpy>
#include <QWebEnginePage>
#include <gtest/gtest.h>
#include <signal.h>

namespace tavo {
namespace {

using test::RunJs;
using test::WaitFor;

// The address form of a page command's text: '%' as %25, space as %20.
std::string AddressForm(const std::string& text)
{
    std::string out;
    // Each byte is looked at once, so the '%' of a "%20" just written is not escaped again: the
    // name "a%20b" becomes "a%2520b", while "a b" becomes "a%20b". Other bytes, quotes and invalid
    // UTF-8 included, pass unchanged.
    for (const char c : text)
        out += c == '%' ? "%25" : c == ' ' ? "%20" : std::string(1, c);
    return out;
}

class ThumbnailPageEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every address but about:blank is recorded and cancelled, so a click leaves the page
        // standing and the same document can take the next click. about:blank goes through
        // uncancelled and unrecorded, which keeps the counts in addresses down to commands.
        view.OnBeforeNavigate2 = [this](const std::string& url, bool& cancel) {
            if (url == "about:blank")
                return;
            addresses.push_back(url);
            cancel = true;
        };
    }

    // Writes the folder's page and hands it to the view, as a page build does.
    void ShowFolder(const std::string& folder)
    {
        // The settings are the defaults, which PicturesKeepTheirShapeInTheirCells relies on when
        // it compares cell sizes.
        PageLines lines;
        WriteFolderPage(lines, folder, ViewerSettings());
        QSignalSpy finished(&view, &WebView::LoadFinished);
        view.Loader().ShowPage(lines.TakePage());
        // TakePage must move the text out, leaving nothing behind for a later page.
        EXPECT_TRUE(lines.empty());
        // The end of the load does not mean that the pictures are there; a test that looks at them
        // waits for them itself. A timeout here returns from this helper only, and the test goes
        // on.
        ASSERT_TRUE(WaitFor([&] { return !view.Loading(); }, 30000));
    }

    QVariant Js(const QString& script) { return RunJs(view.Page(), script); }

    WebView view;
    std::vector<std::string> addresses;
};

TEST_F(ThumbnailPageEngineTest, HostileNamesShowLoadAndClickBackExactly)
{
    test::TempFolder temp;
    const std::string folder = temp.MakeFolder("it's \"<odd>\" & %27 folder");
    // Each name breaks a different layer if it is escaped wrongly: the script's quotes, the HTML
    // text, or the address, where a literal "%27" must not turn into a quote. The two spaces and
    // bracket in "Family  (2019)" look like the start of a label's size, and "\xff\xfe" is not
    // valid UTF-8.
    const std::vector<std::string> names = {
        "it's.jpg",
        "say \"hi\".jpg",
        "<img src=x onerror=window.pwned=1>.jpg",
        "a&amp;b.jpg",
        "back\\slash.jpg",
        "%27);window.pwned=1;(%27.jpg",
        "x');window.pwned=1;('.jpg",
        "a%20b.jpg",
        "Family  (2019).jpg",
        "new\nline.jpg",
        "\xff\xfe bytes.jpg",
        "caf\xc3\xa9 \xf0\x9f\x98\x80.jpg",
        "\xe7\x9b\xb8\xe7\x89\x87.JPG",
    };
    for (const std::string& name : names)
        test::WriteJpeg(folder + "/" + name, 6, 4);
    ShowFolder(folder);

    ASSERT_EQ(Js("document.links.length").toInt(), int(names.size()));
    ASSERT_TRUE(WaitFor([&] { return Js("Array.from(document.images).every(i => i.complete)").toBool(); }));
    // A picture that failed to load also counts as complete, so the width of 6 written above is
    // what proves that each one was decoded.
    EXPECT_EQ(Js("Array.from(document.images).filter(i => i.naturalWidth === 6).length").toInt(), int(names.size()));
    EXPECT_EQ(Js("document.getElementById('HeadLine').textContent").toString(),
        QString::fromUtf8("現在瀏覽目錄：") + QString::fromStdString(folder));

    const QVariantList shown = Js("Array.from(document.links).map(a => a.textContent)").toList();
    for (const std::string& name : names) {
        const std::string label = ThumbnailLabel(name, FileSizeOf(folder + "/" + name));
        // The link is looked up by its shown text, so the test does not depend on the order in
        // which the page lists the names. The line break belongs to the link's text; indexOf gives
        // -1 when the text differs anywhere.
        const int link = shown.indexOf(DisplayText(label) + "\n");
        ASSERT_GE(link, 0) << "label not shown as text: " << label;
        // Emptied before the click, so that a size of 1 can only mean this click's command.
        addresses.clear();
        Js(QString("document.links[%1].click()").arg(link));
        ASSERT_TRUE(WaitFor([&] { return addresses.size() == 1; })) << label;
        EXPECT_EQ(addresses[0], "http://('" + AddressForm(label) + "','view');");
    }
    // The boxes report their label and state too.
    addresses.clear();
    // The box starts unchecked, so one click reports 'true'. Only the end of the address is
    // compared, as which name stands third depends on the page's order.
    Js("document.TestForm.ChkBox[2].click()");
    ASSERT_TRUE(WaitFor([&] { return addresses.size() == 1; }));
    EXPECT_NE(addresses[0].find("','selected','true');"), std::string::npos);
    // Asked last, after every link and a box were clicked: several names would set window.pwned if
    // their text ran as markup or as script.
    EXPECT_TRUE(Js("window.pwned === undefined").toBool());
}

// A form hands out a lone control itself, not a list, under its name, so indexing it as ChkBox[0]
// finds no box. The state must arrive all the same.
TEST_F(ThumbnailPageEngineTest, TheOnlyBoxOfAOnePictureFolderReportsItsState)
{
    test::TempFolder temp;
    test::WriteJpeg(temp.Path() + "/only.jpg", 4, 4);
    ShowFolder(temp.Path());
    const std::string label = ThumbnailLabel("only.jpg", FileSizeOf(temp.Path() + "/only.jpg"));
    // getElementsByName gives a list even for a single box.
    Js("document.getElementsByName('ChkBox')[0].click()");
    ASSERT_TRUE(WaitFor([&] { return addresses.size() == 1; }));
    EXPECT_EQ(addresses[0], "http://('" + AddressForm(label) + "','selected','true');");
    Js("document.getElementsByName('ChkBox')[0].click()");
    // The first address is kept, so the second click, which unchecks the box, brings the count to
    // 2.
    ASSERT_TRUE(WaitFor([&] { return addresses.size() == 2; }));
    EXPECT_EQ(addresses[1], "http://('" + AddressForm(label) + "','selected','false');");
}

// A portrait and a panorama on a page of default cells: each is drawn whole
// and undistorted in its cell, the cell as large as the page writes it, and
// so again in the document a new render process shows.
TEST_F(ThumbnailPageEngineTest, PicturesKeepTheirShapeInTheirCells)
{
    struct Shape {
        const char* name;
        int width;
        int height;
    };
    // One shape is taller than wide (60 / 160 = 0.375), the other far wider than tall (300 / 60 =
    // 5), so a stretch in either direction shows.
    const Shape shapes[] = { { "portrait.jpg", 60, 160 }, { "panorama.jpg", 300, 60 } };
    test::TempFolder temp;
    for (const Shape& shape : shapes)
        test::WriteJpeg(temp.Path() + "/" + shape.name, shape.width, shape.height);
    const ViewerSettings cells;
    ShowFolder(temp.Path());

    for (const bool afterDeath : { false, true }) {
        SCOPED_TRACE(afterDeath ? "after the render process died" : "as loaded");
        if (afterDeath) {
            const qint64 pid = view.Page()->renderProcessPid();
            // kill takes 0 or a negative number as a group of processes, so the pid is checked
            // before it is used.
            ASSERT_GT(pid, 0);
            // Watching starts before the kill, so the reload's end cannot be missed. The wait asks
            // for a latest load that succeeded, so a failed one does not end it.
            QSignalSpy finished(&view, &WebView::LoadFinished);
            ASSERT_EQ(kill(pid_t(pid), SIGKILL), 0);
            ASSERT_TRUE(WaitFor([&] { return !finished.isEmpty() && finished.last().first().toBool(); }, 60000));
            // A different pid shows that the checks below look at a new process's document.
            ASSERT_NE(view.Page()->renderProcessPid(), pid);
        }
        ASSERT_TRUE(WaitFor([&] { return Js("Array.from(document.images).every(i => i.complete)").toBool(); }));
        for (const Shape& shape : shapes) {
            SCOPED_TRACE(shape.name);
            const QVariantMap image
                = Js(QStringLiteral("(function () {"
                                    "  var i = Array.from(document.images).find(i => i.src.indexOf('%1') >= 0);"
                                    "  var s = getComputedStyle(i);"
                                    "  return { fit: s.objectFit, position: s.objectPosition,"
                                    "    naturalWidth: i.naturalWidth, naturalHeight: i.naturalHeight,"
                                    "    width: i.clientWidth, height: i.clientHeight };"
                                    "})()")
                         .arg(QString::fromLatin1(shape.name)))
                      .toMap();
            ASSERT_FALSE(image.isEmpty());
            // The cell's box is as the page writes it: the layout is unchanged.
            EXPECT_EQ(image["width"].toInt(), cells.ThumbWidth);
            EXPECT_EQ(image["height"].toInt(), cells.ThumbHeight);
            // The served picture has the file's shape...
            const double naturalWidth = image["naturalWidth"].toDouble();
            const double naturalHeight = image["naturalHeight"].toDouble();
            // Keeps the division below from a zero height, and fails for a picture that was not
            // decoded.
            ASSERT_GT(naturalWidth * naturalHeight, 0);
            EXPECT_NEAR(naturalWidth / naturalHeight, double(shape.width) / shape.height, 0.05);
            // ...and is drawn at one scale both ways, whole, centred in the box.
            EXPECT_EQ(image["fit"].toString(), QStringLiteral("contain"));
            EXPECT_EQ(image["position"].toString(), QStringLiteral("50% 50%"));
        }
    }
}

} // namespace
} // namespace tavo
