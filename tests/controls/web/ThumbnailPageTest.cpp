// The folder page in the real engine with thumbnails behind it: every cell
// gets a small picture we made (or the shared cache kept from an earlier
// run), damaged files break only their own cell, and nothing the page does
// not list is served.
#include "controls/web/PageLoader.h"
#include "controls/web/PageSchemeHandler.h"
#include "controls/web/WebView.h"
#include "core/page/FolderPage.h"
#include "core/page/PictureAddress.h"
#include "core/thumbnails/ThumbnailService.h"
#include "core/thumbnails/ThumbnailSharedCache.h"
#include "support/FirstRead.h"
#include "support/TestFiles.h"
#include "support/TestJpeg.h"
#include "support/Wait.h"

#include <QFile>
#include <QWebEnginePage>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <memory>

namespace tavo {
namespace {

using test::RunJs;
using test::WaitFor;

class ThumbnailPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        view.resize(1000, 700);
        view.OnBeforeNavigate2 = [](const std::string&, bool&) {};
    }

    void ShowFolder(const std::string& folder)
    {
        PageLines lines;
        WriteFolderPage(lines, folder, ViewerSettings());
        view.Loader().ShowPage(lines.TakePage());
        ASSERT_TRUE(WaitFor([&] { return !view.Loading(); }, 30000));
        ASSERT_TRUE(WaitFor([&] { return Js("Array.from(document.images).every(i => i.complete)").toBool(); }));
    }

    // The natural width of each picture the page shows, by file name.
    std::map<std::string, int> Widths()
    {
        std::map<std::string, int> widths;
        const QVariantList pairs
            = Js("Array.from(document.images).map(i => decodeURIComponent(i.src.split('/').pop()) + '|' + "
                 "i.naturalWidth)")
                  .toList();
        for (const QVariant& pair : pairs) {
            const QStringList parts = pair.toString().split('|');
            widths[parts[0].toStdString()] = parts[1].toInt();
        }
        return widths;
    }

    QVariant Js(const QString& script) { return RunJs(view.Page(), script); }

    WebView view;
};

TEST_F(ThumbnailPageTest, EveryCellGetsAThumbnailAndDamagedFilesBreakOnlyTheirOwn)
{
    test::TempFolder temp;
    const std::string folder = temp.Path();
    for (int i = 0; i < 6; ++i)
        test::WriteJpeg(folder + "/photo" + std::to_string(i) + ".jpg", 2400, 1800);
    test::WriteJpeg(folder + "/small.jpg", 64, 48);
    QImage bitmap(1300, 960, QImage::Format_RGB888);
    bitmap.fill(Qt::darkCyan);
    ASSERT_TRUE(bitmap.save(QString::fromStdString(folder + "/drawing.bmp"), "BMP"));
    const std::string whole = [&] {
        const std::string path = test::WriteJpeg(temp.MakeFolder("source") + "/whole.jpg", 2400, 1800);
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    temp.WriteFile("half.jpg", whole.substr(0, whole.size() / 2));
    temp.WriteFile("empty.jpg", "");
    temp.WriteFile("page.jpg", "<html><body onload='window.pwned=1'>x</body></html>");
    temp.WriteFile("png.jpg", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(100, '\0'));

    ShowFolder(folder);
    const std::map<std::string, int> widths = Widths();
    const std::map<std::string, int> expected = {
        // 2400 x 1800 fitted into 260 x 192: the engine gets 256 x 192.
        { "photo0.jpg", 256 },
        { "photo1.jpg", 256 },
        { "photo2.jpg", 256 },
        { "photo3.jpg", 256 },
        { "photo4.jpg", 256 },
        { "photo5.jpg", 256 },
        { "small.jpg", 64 },
        { "drawing.bmp", 260 },
        // What could be decoded shows; the rest gets the broken-picture sign.
        { "half.jpg", 256 },
        { "empty.jpg", 0 },
        { "page.jpg", 0 },
        { "png.jpg", 0 },
    };
    EXPECT_EQ(widths, expected);
    EXPECT_TRUE(Js("window.pwned === undefined").toBool());
}

TEST_F(ThumbnailPageTest, AnAddressThePageDoesNotListGetsNothing)
{
    test::TempFolder temp;
    const std::string listed = test::WriteJpeg(temp.Path() + "/listed.jpg", 800, 600);
    ShowFolder(temp.Path());
    const std::string unlisted = test::WriteJpeg(temp.Path() + "/added later.jpg", 800, 600);
    const std::string elsewhere = test::WriteJpeg(temp.MakeFolder("sub") + "/elsewhere.jpg", 800, 600);

    // The page's own script asks for them as it asks for its cells.
    const std::vector<std::pair<std::string, int>> cases = {
        { listed, 256 },
        { unlisted, 0 },
        { elsewhere, 0 },
        { listed + "#x", 0 },
    };
    for (const auto& [path, width] : cases) {
        Js(QString("window.probe = new Image(); window.probe.src = '%1';")
                .arg(QString::fromStdString(PictureAddress(path))));
        ASSERT_TRUE(WaitFor([&] { return Js("window.probe.complete").toBool(); })) << path;
        EXPECT_EQ(Js("window.probe.naturalWidth").toInt(), width) << path;
    }
    // fetch() reads nothing either.
    Js(QString("fetch('%1').then(r => r.text()).then(t => window.read = t.length, () => window.read = -1);")
            .arg(QString::fromStdString(PictureAddress(unlisted))));
    ASSERT_TRUE(WaitFor([&] { return Js("window.read !== undefined").toBool(); }));
    EXPECT_LE(Js("window.read").toInt(), 0);
}

TEST_F(ThumbnailPageTest, AFolderShownInAnEarlierRunIsShownFromTheSharedCacheWithoutDecoding)
{
    test::TempFolder temp;
    std::vector<std::string> photos;
    for (int i = 0; i < 3; ++i)
        photos.push_back(test::WriteJpeg(temp.Path() + "/photo" + std::to_string(i) + ".jpg", 2400, 1800));
    const std::string large = QFile::encodeName(ThumbnailSharedCache::DefaultRoot()).toStdString() + "/large";
    // Other cases of this program may have filled the cache too.
    const auto written = [&] {
        for (const std::string& photo : photos)
            if (!QFile::exists(QFile::decodeName(QByteArray::fromStdString(large + "/"))
                    + ThumbnailSharedCache::EntryName(ThumbnailSharedCache::FileUri(photo))))
                return false;
        return true;
    };
    {
        // The earlier run: a view, its service and memory cache of its own.
        WebView earlier;
        earlier.OnBeforeNavigate2 = [](const std::string&, bool&) {};
        PageLines lines;
        WriteFolderPage(lines, temp.Path(), ViewerSettings());
        earlier.Loader().ShowPage(lines.TakePage());
        ASSERT_TRUE(WaitFor(written, 30000));
    }
    std::vector<std::unique_ptr<test::FirstRead>> reads;
    for (const std::string& photo : photos)
        reads.push_back(std::make_unique<test::FirstRead>(photo));

    ShowFolder(temp.Path());
    const std::map<std::string, int> widths = Widths();
    EXPECT_EQ(widths.size(), photos.size());
    for (const auto& [name, width] : widths)
        EXPECT_EQ(width, 256) << name;
    for (std::size_t i = 0; i < photos.size(); ++i)
        EXPECT_FALSE(reads[i]->Happened()) << photos[i] << " was decoded again";
}

// A folder of count small pictures, hard links of one, and its page.
ThumbnailPage FolderOfLinks(const std::string& folder, int count)
{
    const std::string seed = test::WriteJpeg(folder + "/seed.jpg", 32, 24);
    for (int i = 0; i < count; ++i)
        if (link(seed.c_str(), (folder + "/p" + std::to_string(i) + ".jpg").c_str()) != 0)
            return {};
    PageLines lines;
    WriteFolderPage(lines, folder, ViewerSettings());
    return lines.TakePage();
}

// How many of a page's pictures have an entry in the shared cache: made by
// the handler's service, asked for by no engine.
int Made(const ThumbnailPage& page)
{
    const QString large = ThumbnailSharedCache::DefaultRoot() + QStringLiteral("/large/");
    int made = 0;
    for (const PagePicture& picture : page.pictures)
        made += QFile::exists(large + ThumbnailSharedCache::EntryName(ThumbnailSharedCache::FileUri(picture.path)));
    return made;
}

// A big page's work is started in turns between the window's events: every
// picture's in the end, and none of the rest once the page is left.
TEST(PageSchemeHandler, StartsABigPagesWorkInTurnsUntilThePageIsLeft)
{
    test::TempFolder big;
    test::TempFolder small;
    const int bigCount = 3000;
    const ThumbnailPage bigPage = FolderOfLinks(big.Path(), bigCount);
    const ThumbnailPage smallPage = FolderOfLinks(small.Path(), 10);
    ASSERT_FALSE(bigPage.bytes.isEmpty());
    ASSERT_FALSE(smallPage.bytes.isEmpty());
    {
        PageSchemeHandler handler;
        handler.Serve(bigPage);
        handler.Serve(smallPage);
        ASSERT_TRUE(WaitFor([&] { return Made(smallPage) == 11; }, 30000));
        // What the first turn started may have been made; nothing after.
        const int madeWhenLeft = Made(bigPage);
        EXPECT_LT(madeWhenLeft, bigCount / 2);
        // Long enough for the big page's later turns, were they still run.
        WaitFor([] { return false; }, 1000);
        EXPECT_EQ(Made(bigPage), madeWhenLeft);
    }

    PageSchemeHandler handler;
    handler.Serve(bigPage);
    EXPECT_TRUE(WaitFor([&] { return Made(bigPage) == bigCount + 1; }, 120000)) << Made(bigPage);
}

// The page handed over while the window is built: its pictures are made
// while the engine starts (no event is handled here, so the engine cannot get
// further), and the next hand-over waits for the engine and is the page
// shown, after the one "about:blank" navigation.
TEST(PageLoaderStart, TheFirstPagesPicturesAreMadeWhileTheEngineStarts)
{
    test::TempFolder first;
    test::TempFolder second;
    const int count = 4;
    ASSERT_FALSE(FolderOfLinks(first.Path(), count).bytes.isEmpty());
    WebView view;
    std::vector<std::string> navigations;
    view.OnBeforeNavigate2 = [&](const std::string& url, bool&) { navigations.push_back(url); };

    PageLines lines;
    WriteFolderPage(lines, first.Path(), ViewerSettings());
    const ThumbnailPage firstPage = lines.TakePage();
    view.Loader().ShowFirstPage(firstPage);
    EXPECT_EQ(lines.size(), 0u);
    // The view's thumbnail service: its pool's work ends by itself.
    auto* service = view.findChild<ThumbnailService*>();
    ASSERT_NE(service, nullptr);
    service->WaitForIdle();
    EXPECT_EQ(Made(firstPage), count + 1);
    EXPECT_FALSE(view.HasDocument());

    WriteFolderPage(lines, second.Path(), ViewerSettings());
    view.Loader().ShowPage(lines.TakePage());
    EXPECT_TRUE(view.HasDocument());
    ASSERT_TRUE(WaitFor([&] { return !view.Loading(); }, 30000));
    const QString heading = RunJs(view.Page(), "document.getElementById('HeadLine').textContent").toString();
    EXPECT_TRUE(heading.endsWith(QString::fromStdString(second.Path()))) << heading.toStdString();
    EXPECT_EQ(navigations, std::vector<std::string> { "about:blank" });
}

} // namespace
} // namespace tavo
