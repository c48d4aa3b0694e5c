// The thumbnail service: served in the order asked, old work dropped, kept
// in memory by file and size, the desktop's shared thumbnails used.
#include "core/thumbnails/ThumbnailService.h"
#include "core/thumbnails/ThumbnailSharedCache.h"
#include "support/FirstRead.h"
#include "support/TestFiles.h"
#include "support/TestJpeg.h"
#include "support/Wait.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>
#include <vector>

namespace tavo {
namespace {

using test::FirstRead;
using test::TempFolder;
using test::WaitFor;

const QSize kCell(260, 192);

QColor CentreOf(const QByteArray& jpeg)
{
    const QImage picture = QImage::fromData(jpeg, "JPG");
    return picture.isNull() ? QColor() : picture.pixelColor(picture.width() / 2, picture.height() / 2);
}

bool Near(const QColor& a, const QColor& b)
{
    return a.isValid()
        && std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 30;
}

ThumbnailService::Options NoSharedCache(int threads = 0)
{
    ThumbnailService::Options options;
    options.threads = threads;
    return options;
}

void SetModified(const std::string& path, time_t seconds)
{
    const utimbuf times { seconds, seconds };
    ASSERT_EQ(utime(path.c_str(), &times), 0);
}

// How many of paths[from, to) are answered before ReplyWithThumbnail returns: those
// already made.
int AnsweredAtOnce(ThumbnailService& service, const std::vector<std::string>& paths, int from, int to)
{
    int answered = 0;
    for (int i = from; i < to; ++i) {
        bool atOnce = false;
        service.ReplyWithThumbnail(paths[std::size_t(i)], kCell, 1, [&](const QByteArray&) { atOnce = true; });
        answered += atOnce ? 1 : 0;
    }
    return answered;
}

TEST(ThumbnailService, ServesInTheOrderAskedAndDropsTheOldPagesWork)
{
    TempFolder folder;
    ThumbnailService service(NoSharedCache(1));
    std::vector<std::string> paths;
    for (int i = 0; i < 12; ++i)
        paths.push_back(test::WriteJpeg(folder.Path() + "/p" + std::to_string(i) + ".jpg", 1600, 1200));

    std::vector<int> served;
    for (int i = 0; i < 6; ++i)
        service.ReplyWithThumbnail(paths[std::size_t(i)], kCell, 1, [&served, i](const QByteArray& jpeg) {
            if (!jpeg.isEmpty())
                served.push_back(i);
        });
    ASSERT_TRUE(WaitFor([&] { return served.size() == 6; }));
    EXPECT_EQ(served, (std::vector<int> { 0, 1, 2, 3, 4, 5 }));

    // A new page while the last six are queued: their replies never come,
    // and at most the one already being made is made.
    std::vector<int> old;
    for (int i = 6; i < 12; ++i)
        service.ReplyWithThumbnail(paths[std::size_t(i)], kCell, 1, [&old, i](const QByteArray&) { old.push_back(i); });
    service.NewPage();
    bool newPageServed = false;
    service.ReplyWithThumbnail(
        paths[0], QSize(130, 96), 1, [&](const QByteArray& jpeg) { newPageServed = !jpeg.isEmpty(); });
    ASSERT_TRUE(WaitFor([&] { return newPageServed; }));
    service.WaitForIdle();
    QCoreApplication::processEvents();
    EXPECT_TRUE(old.empty());
    EXPECT_LE(AnsweredAtOnce(service, paths, 6, 12), 1);
}

// The user scrolls to the end of a page being made: the pictures now in
// view are made next, each once, and the rest then in the page's order; a
// later scroll replaces the earlier one's pictures.
TEST(ThumbnailService, ThePicturesInViewAreMadeNextEachOnce)
{
    TempFolder folder;
    ThumbnailService service(NoSharedCache(1));
    std::vector<std::string> paths;
    // The first is large: the one thread is still on it while the others are
    // asked for and the pictures in view are told.
    for (int i = 0; i < 16; ++i)
        paths.push_back(test::WriteJpeg(
            folder.Path() + "/p" + std::to_string(i) + ".jpg", i == 0 ? 8000 : 1600, i == 0 ? 6000 : 1200));

    std::vector<int> served;
    const auto ask = [&](int i) {
        service.ReplyWithThumbnail(paths[std::size_t(i)], kCell, 1, [&served, i](const QByteArray& jpeg) {
            if (!jpeg.isEmpty())
                served.push_back(i);
        });
    };
    test::FirstRead firstRead(paths[0]);
    ask(0);
    ASSERT_TRUE(WaitFor([&] { return firstRead.Happened(); }));
    for (int i = 1; i < 16; ++i)
        ask(i);
    service.PutFirst({ { paths[9], kCell } }, 1);
    // Replaced: 9 goes back to its place. 15 is asked twice, the missing
    // file and the picture of another cell size not at all.
    service.PutFirst({ { paths[13], kCell }, { paths[15], kCell }, { paths[15], kCell },
                         { folder.Path() + "/missing.jpg", kCell }, { paths[11], QSize(130, 96) } },
        1);
    ASSERT_TRUE(WaitFor([&] { return served.size() == 16; }));
    service.WaitForIdle();
    QCoreApplication::processEvents();
    EXPECT_EQ(served, (std::vector<int> { 0, 13, 15, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14 }));
}

TEST(ThumbnailService, WorkStartedBeforeTheRequestIsJoinedByItAndDroppedWithItsPage)
{
    TempFolder folder;
    ThumbnailService service(NoSharedCache(1));
    const std::vector<QColor> colours { QColor(220, 30, 30), QColor(30, 200, 40), QColor(30, 40, 210) };
    std::vector<std::string> paths;
    for (int i = 0; i < 8; ++i)
        paths.push_back(test::WriteJpeg(
            folder.Path() + "/p" + std::to_string(i) + ".jpg", 1600, 1200, colours[std::size_t(i) % colours.size()]));

    for (int i = 0; i < 3; ++i)
        service.MakeBeforeAsked(paths[std::size_t(i)], kCell, 1);
    // Asked while its work is queued: one answer, when that work is done.
    int answers = 0;
    QByteArray third;
    service.ReplyWithThumbnail(paths[2], kCell, 1, [&](const QByteArray& jpeg) {
        ++answers;
        third = jpeg;
    });
    ASSERT_TRUE(WaitFor([&] { return answers > 0; }));
    service.WaitForIdle();
    QCoreApplication::processEvents();
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(Near(CentreOf(third), colours[2]));
    // Done before it was asked for: answered at once.
    QByteArray first;
    service.ReplyWithThumbnail(paths[0], kCell, 1, [&](const QByteArray& jpeg) { first = jpeg; });
    EXPECT_TRUE(Near(CentreOf(first), colours[0]));

    // Prepared for a page that is left at once: at most the one already
    // being made is made.
    for (int i = 3; i < 8; ++i)
        service.MakeBeforeAsked(paths[std::size_t(i)], kCell, 1);
    service.NewPage();
    service.WaitForIdle();
    QCoreApplication::processEvents();
    EXPECT_LE(AnsweredAtOnce(service, paths, 3, 8), 1);
}

TEST(ThumbnailService, LeavingThePageStopsTheThumbnailBeingMade)
{
    TempFolder folder;
    ThumbnailService service(NoSharedCache(1));
    // An empty cell asks for the largest thumbnail: 8000 x 6000 pixels are
    // decoded at full scale, reduced and encoded, long after the first read.
    const QSize largest;
    const std::string big = test::WriteJpeg(folder.Path() + "/big.jpg", 8000, 6000, QColor(30, 200, 40));
    const std::string small = test::WriteJpeg(folder.Path() + "/small.jpg", 800, 600, QColor(220, 30, 30));

    FirstRead read(big);
    bool oldAnswered = false;
    service.ReplyWithThumbnail(big, largest, 1, [&](const QByteArray&) { oldAnswered = true; });
    ASSERT_TRUE(WaitFor([&] { return read.Happened(); }));
    service.NewPage();
    QByteArray next;
    service.ReplyWithThumbnail(small, kCell, 1, [&](const QByteArray& jpeg) { next = jpeg; });
    ASSERT_TRUE(WaitFor([&] { return !next.isEmpty(); }));
    EXPECT_TRUE(Near(CentreOf(next), QColor(220, 30, 30)));
    service.WaitForIdle();
    QCoreApplication::processEvents();
    EXPECT_FALSE(oldAnswered);

    // It was stopped, not finished: not kept, made again when asked again.
    bool atOnce = false;
    QByteArray again;
    service.ReplyWithThumbnail(big, largest, 1, [&](const QByteArray& jpeg) {
        atOnce = true;
        again = jpeg;
    });
    EXPECT_FALSE(atOnce) << "the stopped thumbnail was finished after its page was left";
    ASSERT_TRUE(WaitFor([&] { return !again.isEmpty(); }));
    EXPECT_EQ(QImage::fromData(again).size(), QSize(4096, 3072));
}

TEST(ThumbnailService, AShownPageIsServedAtOnceAndAChangedFileGetsANewThumbnail)
{
    TempFolder folder;
    ThumbnailService service(NoSharedCache());
    const std::string path = test::WriteJpeg(folder.Path() + "/a.jpg", 1600, 1200, QColor(220, 30, 30));
    SetModified(path, 1700000000);

    QByteArray first;
    service.ReplyWithThumbnail(path, kCell, 1, [&](const QByteArray& jpeg) { first = jpeg; });
    EXPECT_TRUE(first.isEmpty()) << "made on the pool, not on the caller's thread";
    ASSERT_TRUE(WaitFor([&] { return !first.isEmpty(); }));
    EXPECT_TRUE(Near(CentreOf(first), QColor(220, 30, 30)));

    QByteArray again;
    service.ReplyWithThumbnail(path, kCell, 1, [&](const QByteArray& jpeg) { again = jpeg; });
    EXPECT_EQ(again, first) << "served from memory before ReplyWithThumbnail returns";

    // Another cell size is another thumbnail.
    QByteArray larger;
    service.ReplyWithThumbnail(path, kCell, 2, [&](const QByteArray& jpeg) { larger = jpeg; });
    ASSERT_TRUE(WaitFor([&] { return !larger.isEmpty(); }));
    EXPECT_EQ(QImage::fromData(larger).size(), QSize(512, 384));

    // The same size, another time; and another size, the same time.
    struct Change {
        QColor colour;
        int width;
        time_t modified;
    };
    for (const Change& change :
        { Change { QColor(30, 40, 210), 1600, 1700000100 }, Change { QColor(30, 200, 40), 1608, 1700000100 } }) {
        test::WriteJpeg(path, change.width, 1200, change.colour);
        SetModified(path, change.modified);
        QByteArray changed;
        service.ReplyWithThumbnail(path, kCell, 1, [&](const QByteArray& jpeg) { changed = jpeg; });
        ASSERT_TRUE(WaitFor([&] { return !changed.isEmpty(); }));
        EXPECT_TRUE(Near(CentreOf(changed), change.colour)) << change.width;
    }
}

TEST(ThumbnailService, RefusesWhatIsNoRegularFileAndKeepsServingTheRest)
{
    TempFolder folder;
    ThumbnailService service(NoSharedCache(2));
    const std::string fifo = folder.Path() + "/fifo.jpg";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::vector<std::string> refused
        = { fifo, folder.MakeFolder("folder.jpg"), folder.Path() + "/missing.jpg", folder.WriteFile("empty.jpg", "") };
    const std::string good = test::WriteJpeg(folder.Path() + "/good.jpg", 800, 600);
    int answered = 0;
    for (const std::string& path : refused)
        service.ReplyWithThumbnail(path, kCell, 1, [&answered, path](const QByteArray& jpeg) {
            EXPECT_TRUE(jpeg.isEmpty()) << path;
            ++answered;
        });
    QByteArray served;
    service.ReplyWithThumbnail(good, kCell, 1, [&](const QByteArray& jpeg) { served = jpeg; });
    ASSERT_TRUE(WaitFor([&] { return answered == int(refused.size()) && !served.isEmpty(); }));
    EXPECT_EQ(QImage::fromData(served).size(), QSize(256, 192));
}

TEST(ThumbnailService, UsesAValidEntryOfTheDesktopsSharedThumbnails)
{
    TempFolder folder;
    TempFolder shared;
    ThumbnailService::Options options = NoSharedCache();
    options.sharedCacheRoot = QString::fromStdString(shared.Path());
    QDir().mkpath(options.sharedCacheRoot + "/large");
    QDir().mkpath(options.sharedCacheRoot + "/x-large");

    const QColor picture(220, 30, 30);
    const QColor entryColour(30, 200, 40);
    struct Case {
        const char* name;
        const char* folder;
        QSize entrySize;
        int mtimeOffset; // of the entry's Thumb::MTime from the file's
        bool sameUri;
        bool expectEntry;
    };
    const std::vector<Case> cases = {
        { "valid large.jpg", "large", { 256, 192 }, 0, true, true },
        { "valid x-large.jpg", "x-large", { 512, 384 }, 0, true, true },
        { "stale.jpg", "large", { 256, 192 }, -60, true, false },
        { "other uri.jpg", "large", { 256, 192 }, 0, false, false },
        // The desktop's normal size (128) is too small for the cell.
        { "too small.jpg", "large", { 128, 96 }, 0, true, false },
    };
    ThumbnailService service(options);
    for (const Case& c : cases) {
        const std::string path = test::WriteJpeg(folder.Path() + "/" + c.name, 1600, 1200, picture);
        SetModified(path, 1700000000);
        const QByteArray uri = ThumbnailSharedCache::FileUri(path);
        QImage entry(c.entrySize, QImage::Format_RGB32);
        entry.fill(entryColour);
        entry.setText("Thumb::URI", QString::fromUtf8(c.sameUri ? uri : uri + "x"));
        entry.setText("Thumb::MTime", QString::number(1700000000 + c.mtimeOffset));
        ASSERT_TRUE(
            entry.save(options.sharedCacheRoot + "/" + c.folder + "/" + ThumbnailSharedCache::EntryName(uri), "PNG"));

        QByteArray served;
        service.ReplyWithThumbnail(path, kCell, 1, [&](const QByteArray& jpeg) { served = jpeg; });
        ASSERT_TRUE(WaitFor([&] { return !served.isEmpty(); })) << c.name;
        EXPECT_TRUE(Near(CentreOf(served), c.expectEntry ? entryColour : picture)) << c.name;
    }
    // The file's URI as the desktop writes it: escaped bytes, "file://" first.
    EXPECT_EQ(ThumbnailSharedCache::FileUri("/home/u/a b/\xe7\x85\xa7.jpg"), "file:///home/u/a%20b/%E7%85%A7.jpg");
    EXPECT_EQ(
        ThumbnailSharedCache::EntryName("file:///home/jens/photos/me.png"), "c6ee772d9e49320e97ec29a7eb5b1697.png");
}

} // namespace
} // namespace tavo
