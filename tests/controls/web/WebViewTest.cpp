/*
 * Drives a real WebView with small pages and checks what the page sends to the program and what
 * the program hands to the page. The fixture records the addresses passed to OnBeforeNavigate2 and
 * cancels them by default, about:blank excepted. A test loads a page, clicks or queries it by
 * script, and then compares the recorded addresses or the script's result. Navigation, script and
 * picture loading are asynchronous, so a test has to wait for an effect before asserting on it.
 */
#include "controls/web/WebView.h"
#include "controls/web/PageLoader.h"

#include "CommandPage.h"
#include "core/page/PictureAddress.h"

#include "core/base/Big5.h"
#include "support/TestFiles.h"
#include "support/TestJpeg.h"
#include "support/Wait.h"

#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QUrl>
#include <QWebEnginePage>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

namespace tavo {
namespace {

using test::Page;
using test::RunJs;
using test::WaitFor;

// GoogleTest builds a new fixture for each test, so the view starts without a document and the
// address list starts empty. The tests rely on this when they wait for the list to reach an exact
// size.
class WebViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        view.resize(800, 600);
        // The address is recorded before the decision to cancel, so cancelled commands are seen
        // too. Loads through Loader() must not show up here: after a Load() the tests expect the
        // first click to be address number one.
        view.OnBeforeNavigate2 = [this](const std::string& url, bool& cancel) {
            addresses.push_back(url);
            cancel = cancelCommands && url != "about:blank";
        };
    }

    // Loads a page and waits until its script relay is in place.
    void Load(const QByteArray& page, std::vector<PagePicture> pictures = {})
    {
        // The spy is connected before the load starts, so the signal cannot pass unseen. The first
        // argument of the first signal is the success flag. A failed ASSERT ends only this helper;
        // the calling test runs on and is still reported as failed.
        QSignalSpy finished(&view, &WebView::LoadFinished);
        view.Loader().Load({ page, std::move(pictures) });
        ASSERT_TRUE(finished.wait(30000));
        ASSERT_TRUE(finished.first().first().toBool());
    }

    QVariant Js(const QString& script) { return RunJs(view.Page(), script); }

    WebView view;
    std::vector<std::string> addresses;
    bool cancelCommands = true;
};

TEST_F(WebViewTest, HasNoDocumentUntilTheFirstBlankNavigationHasFinished)
{
    EXPECT_FALSE(view.HasDocument());
    view.Navigate2(QStringLiteral("about:blank"));
    ASSERT_TRUE(WaitFor([&] { return view.HasDocument(); }));
    // The blank navigation passes through the handler like a command does, exactly once, and is
    // let through because the fixture exempts its address.
    ASSERT_EQ(addresses.size(), 1u);
    EXPECT_EQ(addresses[0], "about:blank");
}

// The script function's name does not appear in the address, only its quoted arguments, with each
// space as "%20". A box sends its state after the click as a last argument, 'true' or 'false', and
// its index (0 or 1) is not sent.
TEST_F(WebViewTest, PageCommandsReachTheHandlerInAddressFormAndCancelledLeaveThePage)
{
    Load(Page("<form method='GET' action='http://thumbnails.invalid/' name='TestForm'>\r\n"
              "<a id='link' href=\"javascript:PicOnclick('a b.jpg  (   1.0kb)','view')\">a b.jpg</a>\r\n"
              "<input type='checkbox' name='ChkBox' value='ON' "
              "onclick=\"javascript:CBOnclick('a b.jpg  (   1.0kb)','selected',0)\">\r\n"
              "<input type='checkbox' name='ChkBox' value='ON' "
              "onclick=\"javascript:CBOnclick('100%.jpg  (   2.0kb)','selected',1)\">\r\n"
              "</form>"));
    // A script variable lives only as long as its document. If a cancelled command still reloaded
    // or replaced the page, the value would be gone at the check below.
    Js("window.sentinel = 42;");

    Js("document.getElementById('link').click();");
    // Each click is awaited before the next one, so the position in the list tells which click an
    // address belongs to.
    ASSERT_TRUE(WaitFor([&] { return addresses.size() == 1; }));
    EXPECT_EQ(addresses[0], "http://('a%20b.jpg%20%20(%20%20%201.0kb)','view');");

    Js("document.TestForm.ChkBox[0].click();");
    ASSERT_TRUE(WaitFor([&] { return addresses.size() == 2; }));
    EXPECT_EQ(addresses[1], "http://('a%20b.jpg%20%20(%20%20%201.0kb)','selected','true');");

    // A '%' of the text reaches the handler as "%25", so "%20" stays unambiguous.
    Js("document.TestForm.ChkBox[1].click();");
    ASSERT_TRUE(WaitFor([&] { return addresses.size() == 3; }));
    EXPECT_EQ(addresses[2], "http://('100%25.jpg%20%20(%20%20%202.0kb)','selected','true');");

    // Cancelled: the same document, with its ticks, is still there.
    EXPECT_EQ(Js("window.sentinel").toInt(), 42);
    EXPECT_EQ(Js("[document.TestForm.ChkBox[0].checked, document.TestForm.ChkBox[1].checked].join()").toString(),
        "true,true");

    // The second click on the first box unticks it, so the same text now arrives with 'false'.
    Js("document.TestForm.ChkBox[0].click();");
    ASSERT_TRUE(WaitFor([&] { return addresses.size() == 4; }));
    EXPECT_EQ(addresses[3], "http://('a%20b.jpg%20%20(%20%20%201.0kb)','selected','false');");
}

TEST_F(WebViewTest, TextsOfAnyCharacterArriveUnchanged)
{
    // Lone surrogates stand for bytes of a name that are not UTF-8; the relay
    // carries them through, and they come back as those bytes.
    Load(Page("<a id='link' href=\"javascript:PicOnclick('\\u7167\\u7247 \\udcff\\u0027.jpg','view')\">x</a>"));
    Js("document.getElementById('link').click();");
    ASSERT_TRUE(WaitFor([&] { return addresses.size() == 1; }));
    EXPECT_EQ(addresses[0], "http://('照片%20\xff'.jpg','view');");
}

TEST_F(WebViewTest, PageIsDecodedByItsMetaLineAndReplacedWhole)
{
    Load(Page("<form name='TestForm'><input type='checkbox' name='ChkBox' id='box'></form><p id='head'>"
        + ToBig5("現在瀏覽目錄：") + "</p>"));
    // The paragraph was sent as Big5 bytes. Checking both the character set and the decoded text
    // shows that the engine read them as such and not as UTF-8.
    EXPECT_EQ(Js("document.characterSet").toString(), "Big5");
    EXPECT_EQ(Js("document.getElementById('head').textContent").toString(), QString::fromUtf8("現在瀏覽目錄："));
    Js("document.getElementById('box').checked = true;");

    Load(Page("<p id='second'>second</p>"));
    EXPECT_EQ(
        Js("document.getElementById('head') === null && document.getElementById('second') !== null").toBool(), true);

    // This is the first page's form again, whose box was ticked by script. It has to come up
    // unticked, so no form state may carry over from an earlier page.
    Load(Page("<form name='TestForm'><input type='checkbox' name='ChkBox' id='box'></form>"));
    EXPECT_EQ(Js("document.getElementById('box').checked").toBool(), false);
}

TEST_F(WebViewTest, PagesShareOneRenderProcess)
{
    // A process per page would cost its start-up on every folder opened.
    Load(Page("<p>first</p>"));
    const qint64 pid = view.Page()->renderProcessPid();
    // The pid is 0 while there is no render process, and comparing zeros below would prove
    // nothing.
    ASSERT_GT(pid, 0);
    for (int i = 0; i < 3; ++i) {
        Load(Page("<p>next</p>"));
        EXPECT_EQ(view.Page()->renderProcessPid(), pid);
    }
}

TEST_F(WebViewTest, LoadsAPageOfFiveMegabytes)
{
    // This is well above the 2 MB limit of QWebEnginePage::setHtml. A row is 99 bytes (3 + 90 + 4
    // + 2), so the loop stops after 52959 rows, and the closing paragraph makes 52960 elements.
    std::string body;
    const std::string row = "<p>" + std::string(90, 'x') + "</p>\r\n";
    int rows = 0;
    for (; body.size() < 5 * 1024 * 1024; ++rows)
        body += row;
    body += "<p id='end'>end</p>";
    Load(Page(body));
    EXPECT_EQ(Js("document.getElementById('end').textContent").toString(), "end");
    EXPECT_EQ(Js("document.getElementsByTagName('p').length").toInt(), rows + 1);
}

TEST_F(WebViewTest, ServesPictureFilesAndNothingElse)
{
    test::TempFolder folder;
    // Space, '%', '#' and '?' all have a meaning in addresses. The name even holds a literal
    // "%20", which must not be decoded into a space on the way to the file.
    const std::string dir = folder.MakeFolder("a dir %20 #?");
    const std::string jpeg = test::WriteJpeg(dir + "/照片.jpg", 8, 6);
    const std::string oddBytes = test::WriteJpeg(dir + "/\xff odd.JPG", 5, 4);
    QImage bmp(3, 2, QImage::Format_RGB32);
    bmp.fill(Qt::blue);
    ASSERT_TRUE(bmp.save(QString::fromStdString(dir + "/small.bmp"), "BMP"));
    const std::string text = folder.WriteFile("a dir %20 #?/notes.txt", "secret");
    const std::string folderNamedLikeAPicture = folder.MakeFolder("a dir %20 #?/d.jpg");
    const std::string textNamedLikeAPicture = folder.WriteFile("a dir %20 #?/html.jpg", "<script>1</script>");
    const std::string link = dir + "/link.jpg";
    ASSERT_EQ(symlink(jpeg.c_str(), link.c_str()), 0);
    // Nothing ever writes to this pipe, so a plain blocking open for reading would not return. It
    // has to be refused without waiting on it.
    const std::string fifo = dir + "/fifo.jpg";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

    struct Case {
        std::string path;
        int width; // 0: must not load
    };
    const std::vector<Case> cases = {
        { jpeg, 8 },
        { oddBytes, 5 },
        { dir + "/small.bmp", 3 },
        { link, 8 },
        { text, 0 },
        { folderNamedLikeAPicture, 0 },
        { fifo, 0 },
        { dir + "/missing.jpg", 0 },
        // Served as a picture; the engine sees it is none and shows nothing.
        { textNamedLikeAPicture, 0 },
    };
    std::string body;
    std::vector<PagePicture> pictures;
    for (const Case& c : cases) {
        body += "<img src='" + PictureAddress(c.path) + "'>";
        // All cases are listed, also those that must not load, so a width of 0 is due to the file
        // itself and not to its absence from the list. The third value is where the file name
        // starts in the path, the fourth a running index.
        pictures.push_back({ c.path, QSize(0, 0), c.path.rfind('/') + 1, int(pictures.size()) });
    }
    Load(Page(body), pictures);
    // An image counts as complete when it has failed as well, so this wait ends for the refused
    // files too. Their naturalWidth is then 0.
    ASSERT_TRUE(WaitFor([&] { return Js("Array.from(document.images).every(i => i.complete)").toBool(); }));
    const QVariantList widths = Js("Array.from(document.images).map(i => i.naturalWidth)").toList();
    ASSERT_EQ(widths.size(), int(cases.size()));
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(widths[int(i)].toInt(), cases[i].width) << cases[i].path;

    // Asked for in a batch, a picture the page does not list gets no line of
    // bytes, as it gets no answer asked for alone; the lines keep the
    // batch's order.
    const std::string unlisted = test::WriteJpeg(folder.Path() + "/elsewhere.jpg", 7, 7);
    QStringList addresses;
    for (const std::string& path : { jpeg, unlisted, text, oddBytes })
        addresses << QString::fromStdString(PictureAddress(path));
    // Each picture's address is made absolute and then encoded whole, so its own escapes survive
    // being a value in the query. onloadend fires on success and on failure, so the wait below
    // ends either way and the status tells which it was.
    Js(QString("window.batch = null; var request = new XMLHttpRequest();"
               "request.open('GET', '/?thumbnails&' + %1.map(a => 'picture=' + encodeURIComponent("
               "  new URL(a, document.baseURI).href)).join('&'));"
               "request.onloadend = function () { window.batch = request.status + '|' + request.responseText; };"
               "request.send();")
            .arg("['" + addresses.join("','") + "']"));
    ASSERT_TRUE(WaitFor([&] { return !Js("window.batch").isNull(); }));
    const QString batch = Js("window.batch").toString();
    ASSERT_TRUE(batch.startsWith("200|")) << batch.left(80).toStdString();
    // The first four characters are the "200|" put in front by the script. Since the last line is
    // ended too, the split yields a fifth, empty part.
    const QStringList lines = batch.mid(4).split('\n');
    ASSERT_EQ(lines.size(), 5) << "four lines, each ended";
    EXPECT_TRUE(lines[0].startsWith("data:image/jpeg;base64,"));
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "");
    EXPECT_TRUE(lines[3].startsWith("data:image/jpeg;base64,"));
    EXPECT_EQ(lines[4], "");
    // The prefix "data:image/jpeg;base64," is 23 characters long; what follows is the encoded
    // picture.
    const QImage first = QImage::fromData(QByteArray::fromBase64(lines[0].mid(23).toLatin1()), "JPEG");
    EXPECT_EQ(first.size(), QSize(8, 6));
}

TEST_F(WebViewTest, ComesBackAfterItsRenderProcessDies)
{
    Load(Page("<p id='first'>first</p>"));
    const qint64 pid = view.Page()->renderProcessPid();
    ASSERT_GT(pid, 0);
    QSignalSpy terminated(view.Page(), &QWebEnginePage::renderProcessTerminated);
    ASSERT_EQ(kill(pid_t(pid), SIGKILL), 0);
    ASSERT_TRUE(terminated.wait(30000));

    // The fixture's Load() would insist that the first LoadFinished reports success. Here only the
    // arrival of the new page counts, and a script call without a usable result reads as false, so
    // the polling goes on.
    view.Loader().Load({ Page("<p id='next'>next</p>"), {} });
    ASSERT_TRUE(
        WaitFor([&] { return RunJs(view.Page(), "document.getElementById('next') !== null", 2000).toBool(); }, 60000));
    EXPECT_NE(view.Page()->renderProcessPid(), pid);
}

} // namespace
} // namespace tavo
