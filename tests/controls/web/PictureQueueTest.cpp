// The pictures of a big page in the real engine: only a few load at once,
// every one loads in the end, and once the user scrolls the pictures in view
// come first.
#include "CommandPage.h"
#include "controls/web/PageLoader.h"
#include "controls/web/RequestGuard.h"
#include "controls/web/WebView.h"
#include "core/page/FolderPage.h"
#include "core/page/PageCommand.h"
#include "core/settings/SettingsFile.h"
#include "support/TestFiles.h"
#include "support/TestJpeg.h"
#include "support/Wait.h"

#include <QSignalSpy>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <unistd.h>

namespace tavo {
namespace {

using test::RunJs;
using test::WaitFor;

constexpr int kPictures = 240;

// A picture with detail everywhere, so that each thumbnail takes a while.
std::string DetailedJpeg()
{
    const int width = 1600, height = 1200;
    return test::EncodeJpeg(width, height, [&](int y, unsigned char* row) {
        for (int x = 0; x < width; ++x) {
            row[x * 3] = static_cast<unsigned char>(128 + 127 * std::sin(x * 0.37 + y * 0.11));
            row[x * 3 + 1] = static_cast<unsigned char>((x * 7 + y * 13) & 0xff);
            row[x * 3 + 2] = static_cast<unsigned char>(128 + 127 * std::cos(y * 0.29 - x * 0.05));
        }
    });
}

// count pictures, IMG_0000.JPG on, in folder: hard links to one detailed
// JPEG, so that thousands cost no disk.
void LinkPictures(const test::TempFolder& folder, int count)
{
    const std::string master = folder.WriteFile(".master", DetailedJpeg());
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/IMG_%04d.JPG", i);
        ASSERT_EQ(link(master.c_str(), (folder.Path() + name).c_str()), 0);
    }
}

// Hands the page of folder, which holds count pictures, over to view and
// waits until the engine has read it (the load itself ends only with the last
// picture).
void ShowFolderPage(WebView& view, const std::string& folder, int count)
{
    PageLines lines;
    WriteFolderPage(lines, folder, ViewerSettings());
    view.Loader().ShowPage(lines.TakePage());
    ASSERT_TRUE(WaitFor(
        [&] {
            return RunJs(
                view.Page(), QString("document.images.length === %1 && document.readyState !== 'loading'").arg(count))
                .toBool();
        },
        30000));
}

class PictureQueueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LinkPictures(folder, kPictures);
        view.resize(1000, 700);
        view.show();
        QObject::connect(view.Guard(), &RequestGuard::Refused, [this](const QUrl&) { ++refused; });
    }

    void ShowFolder() { ShowFolderPage(view, folder.Path(), kPictures); }

    bool AllLoaded() { return Js("Array.from(document.images).every(i => i.complete)").toBool(); }

    QVariant Js(const QString& script) { return RunJs(view.Page(), script); }

    // A script of the page's own world, run as each document is created.
    void Record(const QString& source)
    {
        QWebEngineScript recorder;
        recorder.setInjectionPoint(QWebEngineScript::DocumentCreation);
        recorder.setWorldId(QWebEngineScript::MainWorld);
        recorder.setSourceCode(source);
        view.Page()->scripts().insert(recorder);
    }

    test::TempFolder folder;
    WebView view;
    int refused = 0;
};

// Of the pictures held back, no more than two batches are asked for at
// once; the others read as loading, at their own address, until their turn,
// which comes in the page's order; every one ends as its thumbnail, and still
// reads as at its own address.
TEST_F(PictureQueueTest, OnlyAFewPicturesAreAskedForAtOnceAndEveryOneLoads)
{
    // Every request for pictures, read from its address.
    Record("window.askedOrder = []; window.asking = 0; window.mostAsking = 0;"
           "var open = XMLHttpRequest.prototype.open;"
           "XMLHttpRequest.prototype.open = function (method, url) {"
           "  var pictures = (String(url).match(/[?&]picture=/g) || []).length;"
           "  (String(url).match(/IMG_[0-9]{4}/g) || []).forEach(function (name) {"
           "    askedOrder.push(Number(name.substring(4)));"
           "  });"
           "  asking += pictures; mostAsking = Math.max(mostAsking, asking);"
           "  this.addEventListener('loadend', function () { asking -= pictures; });"
           "  return open.apply(this, arguments);"
           "};");
    ShowFolder();
    const QString held = "i.getAttribute('src').startsWith('data:image/gif')";
    const QVariantList last
        = Js("Array.from(document.images).filter(i => " + held + ").slice(-1).map(i => [i.complete, i.src])").toList();
    ASSERT_EQ(last.size(), 1) << "no picture held back";
    EXPECT_FALSE(last[0].toList()[0].toBool());
    EXPECT_TRUE(last[0].toList()[1].toString().endsWith(QString("/IMG_%1.JPG").arg(kPictures - 1, 4, 10, QChar('0'))))
        << last[0].toList()[1].toString().toStdString();

    ASSERT_TRUE(WaitFor([&] { return AllLoaded(); }, 60000));
    EXPECT_GT(Js("mostAsking").toInt(), 0);
    EXPECT_LE(Js("mostAsking").toInt(), 128);
    EXPECT_EQ(Js("asking").toInt(), 0);
    EXPECT_EQ(Js(QString("Array.from(document.images).filter(i => i.naturalHeight === 192"
                         " && i.getAttribute('src').startsWith('data:image/jpeg')).length"))
                  .toInt(),
        kPictures);
    const QVariantList addresses = Js("Array.from(document.images).map(i => i.src)").toList();
    ASSERT_EQ(addresses.size(), kPictures);
    for (int i = 0; i < kPictures; ++i)
        ASSERT_TRUE(addresses[i].toString().endsWith(QString("/IMG_%1.JPG").arg(i, 4, 10, QChar('0'))))
            << addresses[i].toString().toStdString();
    const QVariantList askedOrder = Js("askedOrder").toList();
    ASSERT_EQ(askedOrder.size(), kPictures);
    for (int i = 0; i < kPictures; ++i)
        ASSERT_EQ(askedOrder[i].toInt(), i) << "asked for out of the page's order";
    EXPECT_EQ(refused, 0);
}

// Scrolled to the end while the page's first pictures are being made: the
// pictures now in view come before most of those above them.
TEST_F(PictureQueueTest, ThePicturesInViewComeFirstOnceTheUserScrolls)
{
    Record("window.loadOrder = [];"
           "document.addEventListener('load', function (event) {"
           "  var image = event.target;"
           "  if (image.tagName === 'IMG' && !image.getAttribute('src').startsWith('data:image/gif'))"
           "    loadOrder.push(Array.prototype.indexOf.call(document.images, image));"
           "}, true);");
    ShowFolder();
    Js("window.scrollTo(0, document.documentElement.scrollHeight)");
    ASSERT_TRUE(WaitFor([&] { return AllLoaded(); }, 60000));

    const QVariantList inView = Js("Array.from(document.images).map((i, n) => [i.getBoundingClientRect(), n])"
                                   ".filter(p => p[0].bottom > 0 && p[0].top < innerHeight).map(p => p[1])")
                                    .toList();
    ASSERT_GE(inView.size(), 4);
    EXPECT_GE(inView.first().toInt(), kPictures / 2) << "not scrolled";
    const QVariantList order = Js("loadOrder").toList();
    ASSERT_EQ(order.size(), kPictures);
    int lastInView = 0;
    for (const QVariant& picture : inView)
        lastInView = std::max(lastInView, int(order.indexOf(picture)));
    // The pictures of the page's middle loaded before the last one in view.
    int middleBefore = 0;
    for (int i = 0; i < lastInView; ++i) {
        const int picture = order[i].toInt();
        middleBefore += picture >= kPictures / 3 && picture < kPictures * 2 / 3 ? 1 : 0;
    }
    EXPECT_LT(middleBefore, kPictures / 6) << "last in view loaded " << lastInView << "th";
    EXPECT_EQ(refused, 0);
}

// A page left while its pictures still load: a big one goes with its render
// process (the process is gone, nothing of it ends the new page's load), a
// smaller one keeps the shared process; either way the next page comes whole
// and its clicks arrive as commands.
TEST(LeaveALoadingPageTest, TheNextPageComesWholeAndAnswersClicks)
{
    test::TempFolder next;
    LinkPictures(next, 3);
    struct Case {
        int pictures;
        bool newProcess;
    };
    for (const Case& left : { Case { 600, false }, Case { 1500, true } }) {
        SCOPED_TRACE(left.pictures);
        test::TempFolder folder;
        LinkPictures(folder, left.pictures);
        WebView view;
        view.resize(1000, 700);
        view.show();
        std::vector<std::string> commands;
        view.OnBeforeNavigate2 = [&](const std::string& url, bool& cancel) {
            commands.push_back(url);
            cancel = url != "about:blank";
        };
        int refused = 0;
        QObject::connect(view.Guard(), &RequestGuard::Refused, [&](const QUrl&) { ++refused; });
        ShowFolderPage(view, folder.Path(), left.pictures);
        const qint64 process = view.Page()->renderProcessPid();
        ASSERT_TRUE(view.PicturesComing()) << "the page loaded before it was left";
        QSignalSpy died(view.Page(), &QWebEnginePage::renderProcessTerminated);
        QSignalSpy finished(&view, &WebView::LoadFinished);
        QSignalSpy ready(&view, &WebView::DocumentReady);

        ShowFolderPage(view, next.Path(), 3);
        // The document loads before its pictures come.
        const QString shown = "Array.from(document.images).filter(i => i.complete && i.naturalHeight === 192).length";
        ASSERT_TRUE(WaitFor(
            [&] { return !finished.isEmpty() && !ready.isEmpty() && RunJs(view.Page(), shown).toInt() == 3; }, 30000));
        EXPECT_EQ(finished.size(), 1);
        EXPECT_TRUE(finished.first().first().toBool());
        EXPECT_EQ(ready.size(), 1);
        EXPECT_TRUE(view.ShowsPage());
        EXPECT_TRUE(died.isEmpty());
        EXPECT_EQ(view.Page()->renderProcessPid() != process, left.newProcess);
        const auto leftAlive = [process] {
            const std::vector<pid_t> live = test::LiveEngineProcesses();
            return std::find(live.begin(), live.end(), pid_t(process)) != live.end();
        };
        if (left.newProcess)
            EXPECT_TRUE(WaitFor([&] { return !leftAlive(); })) << "the process of the page left lives on";
        else
            EXPECT_TRUE(leftAlive());

        commands.clear();
        RunJs(
            view.Page(), "document.TestForm.ChkBox[1].click(); document.querySelector('a[href*=PicOnclick]').click()");
        ASSERT_TRUE(WaitFor([&] { return commands.size() >= 2; }));
        ASSERT_EQ(commands.size(), 2u);
        const PageCommand add = ParsePageCommand(commands[0]);
        const PageCommand view0 = ParsePageCommand(commands[1]);
        EXPECT_EQ(add.action, PageAction::Add);
        EXPECT_EQ(add.name, "IMG_0001.JPG");
        EXPECT_EQ(view0.action, PageAction::View);
        EXPECT_EQ(view0.name, "IMG_0000.JPG");
        EXPECT_EQ(refused, 0);
    }
}

} // namespace
} // namespace tavo
