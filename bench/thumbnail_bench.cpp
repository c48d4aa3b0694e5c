// Thumbnails for a folder of 200 photos of 12 megapixels, side by side in one
// run: the service alone beside vipsthumbnail (photos per CPU-second), for
// baseline and for progressive photos; the
// page in the real engine, headless, with thumbnails beside the raw files
// (every <img> complete, and the first screenful of 12); a second visit
// beside the first; a second run of the program (a new process, the shared
// thumbnail cache filled by the first) beside the first run; leaving a page
// of 20,000 photos while it loads; a folder of 10,000 small pictures until
// every thumbnail is shown, beside the thumbnail work of the same pictures
// divided by the cores; and the peak memory of a page of 2,000 photos, engine
// processes included, with and without thumbnails, and of the big folder at
// 1,000 and 10,000 pictures.
// Every measurement starts from an empty shared thumbnail cache of its own.
//   build/bench/thumbnail_bench
//   build/bench/thumbnail_bench --benchmark_filter=LeaveALoadingPage
//   build/bench/thumbnail_bench --benchmark_filter=BigFolder
//   build/bench/thumbnail_bench --benchmark_filter='ServiceAlone|Vipsthumbnail'
//   build/bench/thumbnail_bench --benchmark_filter=SecondRun
// The photos are made here from a generated picture with real detail
// (baseline JPEG, quality 90), once per run, in /tmp, removed at exit.
#include "app/Application.h"
#include "controls/web/PageLoader.h"
#include "controls/web/WebView.h"
#include "core/page/FolderPage.h"
#include "core/page/PictureAddress.h"
#include "core/settings/SettingsFile.h"
#include "core/thumbnails/SharedThumbnailWriter.h"
#include "core/thumbnails/ThumbnailMaker.h"
#include "core/thumbnails/ThumbnailSharedCache.h"

#include "BenchFolder.h"
#include <QApplication>
#include <QBuffer>
#include <QEventLoop>
#include <QFile>
#include <QThread>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

namespace {

constexpr int kPhotos = 200;
constexpr int kPhotosForMemory = 2000;
constexpr int kFirstScreenful = 12;
constexpr int kPhotosOfALoadingPage = 20000;
constexpr int kPicturesOfABigFolder = 10000;

// A picture of large smooth shapes, edges, fine texture and grain; variant
// shifts its detail, so that pictures of one size differ; baseline, or
// progressive as libjpeg's usual script writes it.
std::string MakePhotoBytes(int width = 4000, int height = 3000, int variant = 0, bool progressive = false)
{
    std::vector<unsigned char> pixels(std::size_t(width) * height * 3);
    std::uint32_t seed = 2024 + std::uint32_t(variant);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int grain = int(seed >> 28) - 8;
            const double sky = 0.5 + 0.5 * std::sin(x * 0.0021 + variant + std::cos(y * 0.0017) * 3);
            const bool ridge = y > height / 2 + height / 10 * std::sin(x * 0.004 + variant);
            const double texture = std::sin(x * 0.31 + y * 0.17) * std::cos(y * 0.23 - x * 0.05);
            unsigned char* p = &pixels[(std::size_t(y) * width + x) * 3];
            const int r = ridge ? int(90 + 40 * texture) : int(120 + 100 * sky);
            const int g = ridge ? int(110 + 50 * texture) : int(150 + 80 * sky);
            const int b = ridge ? int(60 + 20 * texture) : int(200 + 50 * sky);
            p[0] = static_cast<unsigned char>(std::clamp(r + grain, 0, 255));
            p[1] = static_cast<unsigned char>(std::clamp(g + grain, 0, 255));
            p[2] = static_cast<unsigned char>(std::clamp(b + grain, 0, 255));
        }
    }
    tavo::test::JpegOptions options;
    options.progressive = progressive;
    return tavo::test::EncodeJpeg(
        width, height,
        [&](int y, unsigned char* row) {
            std::memcpy(row, &pixels[std::size_t(y) * width * 3], std::size_t(width) * 3);
        },
        options);
}

struct PhotoFolder {
    tavo::test::TempFolder scratch;
    std::string path = scratch.Path();
    std::vector<std::string> photos;
};

// count files named as a camera names them, each a hard link to one of
// masters in turn (so that 20,000 cost no disk); made once per run.
std::unique_ptr<PhotoFolder> LinkedFolder(int count, const std::vector<std::string>& masters)
{
    auto folder = std::make_unique<PhotoFolder>();
    std::vector<std::string> masterPaths;
    for (std::size_t i = 0; i < masters.size(); ++i) {
        masterPaths.push_back(folder->path + "/.master" + std::to_string(i));
        tavo::test::WriteWholeFile(masterPaths.back(), masters[i]);
    }
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/IMG_%05d.JPG", i + 1);
        folder->photos.push_back(folder->path + name);
        if (link(masterPaths[std::size_t(i) % masterPaths.size()].c_str(), folder->photos.back().c_str()) != 0)
            std::abort();
    }
    return folder;
}

// count photos of 12 megapixels, baseline or progressive.
const PhotoFolder& Photos(int count, bool progressive = false)
{
    static std::map<std::pair<int, bool>, std::unique_ptr<PhotoFolder>> made;
    auto& folder = made[{ count, progressive }];
    if (!folder)
        folder = LinkedFolder(count, { MakePhotoBytes(4000, 3000, 0, progressive) });
    return *folder;
}

// count small pictures of 640 x 480, of a few different kinds in turn.
constexpr int kSmallPictureKinds = 8;
const PhotoFolder& SmallPictures(int count)
{
    static std::map<int, std::unique_ptr<PhotoFolder>> made;
    static std::vector<std::string> kinds;
    for (int i = int(kinds.size()); i < kSmallPictureKinds; ++i)
        kinds.push_back(MakePhotoBytes(640, 480, i));
    auto& folder = made[count];
    if (!folder)
        folder = LinkedFolder(count, kinds);
    return *folder;
}

// An empty shared thumbnail cache ($XDG_CACHE_HOME) while it lives, for the
// views made meanwhile and the processes started.
class FreshThumbnailCache {
public:
    FreshThumbnailCache()
        : kept_(qgetenv("XDG_CACHE_HOME"))
    {
        qputenv("XDG_CACHE_HOME", QByteArray::fromStdString(home_.Path()));
    }
    ~FreshThumbnailCache() { qputenv("XDG_CACHE_HOME", kept_); }
    FreshThumbnailCache(const FreshThumbnailCache&) = delete;
    FreshThumbnailCache& operator=(const FreshThumbnailCache&) = delete;

private:
    tavo::test::TempFolder home_;
    QByteArray kept_;
};

double CpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

double ChildrenCpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// Makes the thumbnails of the first count photos for cell, as the service
// does without the shared cache.
void MakeThumbnails(const std::vector<std::string>& photos, std::size_t count, QSize cell)
{
    for (std::size_t i = 0; i < count && i < photos.size(); ++i) {
        std::FILE* file = std::fopen(photos[i].c_str(), "rb");
        const tavo::Thumbnail thumbnail = tavo::MakeThumbnail(file, false, cell, 1);
        std::fclose(file);
        benchmark::DoNotOptimize(thumbnail.jpeg.data());
    }
}

void BM_ServiceAlone(benchmark::State& state)
{
    const PhotoFolder& folder = Photos(kPhotos, state.range(0) == 1);
    for (auto _ : state) {
        const double start = CpuSeconds();
        MakeThumbnails(folder.photos, folder.photos.size(), QSize(260, 192));
        const double seconds = CpuSeconds() - start;
        state.SetIterationTime(seconds);
        state.counters["photos_per_cpu_s"] = kPhotos / seconds;
    }
}

// A photo's thumbnail made with its shared-cache entry from the same rows,
// and the entry written; the CPU of the writing alone is added to writing,
// when given.
bool MakeAndWriteEntry(
    const tavo::SharedThumbnailWriter& writer, const std::string& photo, QSize cell, double* writing = nullptr)
{
    std::FILE* file = std::fopen(photo.c_str(), "rb");
    QSize picture;
    const tavo::Thumbnail thumbnail = tavo::MakeThumbnail(file, false, cell, 1, {}, [&picture, cell](QSize upright) {
        picture = upright;
        return tavo::SharedThumbnailWriter::EntrySize(upright, cell, 1);
    });
    struct stat info { };
    fstat(fileno(file), &info);
    std::fclose(file);
    const double start = writing ? CpuSeconds() : 0;
    const bool written = writer.Write(
        photo, info.st_mtim.tv_sec, info.st_size, thumbnail.entry, picture, thumbnail.jpeg, thumbnail.size);
    if (writing)
        *writing += CpuSeconds() - start;
    return written;
}

// A second run's look into the shared cache for a photo, as the service
// looks: the entry found and checked, and the cell's JPEG made from its
// picture when it holds none of ours.
tavo::ThumbnailSharedCache::Entry ReadEntryBack(
    const tavo::ThumbnailSharedCache& shared, const std::string& photo, QSize cell)
{
    struct stat info { };
    stat(photo.c_str(), &info);
    tavo::ThumbnailSharedCache::Entry entry
        = shared.Find(shared.NamesOf(photo), info.st_mtim.tv_sec, info.st_size, cell, 1);
    if (entry.Found() && entry.jpeg.isEmpty())
        benchmark::DoNotOptimize(tavo::MakeThumbnailOf(entry.picture, cell, 1).jpeg.data());
    return entry;
}

// A first run with the shared cache written into root (each photo's thumbnail
// and its entry from the same rows) and a second run reading every entry back,
// in CPU seconds; nothing when an entry was not written or not found (with
// servedJpeg: found without the JPEG served). The entries' writing alone is
// added to writing, when given.
struct CacheRuns {
    double first;
    double second;
};
std::optional<CacheRuns> RunsWithSharedCache(
    const PhotoFolder& folder, QSize cell, const QString& root, bool servedJpeg, double* writing = nullptr)
{
    const tavo::SharedThumbnailWriter writer(root);
    double start = CpuSeconds();
    for (const std::string& photo : folder.photos)
        if (!MakeAndWriteEntry(writer, photo, cell, writing))
            return std::nullopt;
    const double first = CpuSeconds() - start;
    start = CpuSeconds();
    const tavo::ThumbnailSharedCache shared(root);
    for (const std::string& photo : folder.photos) {
        const tavo::ThumbnailSharedCache::Entry entry = ReadEntryBack(shared, photo, cell);
        if (servedJpeg ? entry.jpeg.isEmpty() : !entry.Found())
            return std::nullopt;
    }
    return CacheRuns { first, CpuSeconds() - start };
}

// The work of a first run with the shared cache written (the thumbnail, and
// the entry reduced from the same rows, encoded and written), then of a second
// run (the entry read back, checked, and its JPEG for the cell served), per CPU-second, beside
// BM_ServiceAlone.
void BM_ServiceWithSharedCache(benchmark::State& state)
{
    const PhotoFolder& folder = Photos(kPhotos);
    const QSize cell(260, 192);
    for (auto _ : state) {
        tavo::test::TempFolder cache;
        const std::optional<CacheRuns> runs
            = RunsWithSharedCache(folder, cell, QString::fromStdString(cache.Path()), false);
        if (!runs) {
            state.SkipWithError("an entry was not written or not found");
            return;
        }
        const auto [first, second] = *runs;
        state.SetIterationTime(first);
        state.counters["first_run_photos_per_cpu_s"] = kPhotos / first;
        state.counters["second_run_photos_per_cpu_s"] = kPhotos / second;
    }
}

// The same three on small pictures (640 x 480, a 256 x 192 entry each),
// where the entry's writing and reading weigh most beside the thumbnail:
// the thumbnail alone, a first run (the entry made from the same rows and
// written), a second run (the entry found and its JPEG served); with the
// microseconds of CPU a first run spends per picture beyond the thumbnail.
//   build/bench/thumbnail_bench --benchmark_filter=SmallPicturesWithSharedCache
void BM_SmallPicturesWithSharedCache(benchmark::State& state)
{
    constexpr int kCount = 500;
    const PhotoFolder& folder = SmallPictures(kCount);
    const QSize cell(260, 192);
    for (auto _ : state) {
        const double start = CpuSeconds();
        MakeThumbnails(folder.photos, folder.photos.size(), cell);
        const double alone = CpuSeconds() - start;
        tavo::test::TempFolder cache;
        double writing = 0;
        const std::optional<CacheRuns> runs
            = RunsWithSharedCache(folder, cell, QString::fromStdString(cache.Path()), true, &writing);
        if (!runs) {
            state.SkipWithError("an entry was not written, or found without its served JPEG");
            return;
        }
        const auto [first, second] = *runs;
        std::uintmax_t bytes = 0;
        for (const auto& file : std::filesystem::recursive_directory_iterator(cache.Path()))
            if (file.is_regular_file())
                bytes += file.file_size();
        state.SetIterationTime(first);
        state.counters["alone_per_cpu_s"] = kCount / alone;
        state.counters["first_run_per_cpu_s"] = kCount / first;
        state.counters["second_run_per_cpu_s"] = kCount / second;
        state.counters["entry_us"] = (first - alone) / kCount * 1e6;
        state.counters["write_us"] = writing / kCount * 1e6;
        state.counters["entry_bytes"] = double(bytes) / kCount;
    }
}

bool OnPath(const char* program)
{
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    std::size_t at = 0;
    while (at <= folders.size()) {
        const std::size_t end = folders.find(':', at);
        const std::string folder = folders.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (access((folder + "/" + program).c_str(), X_OK) == 0)
            return true;
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    return false;
}

void BM_Vipsthumbnail(benchmark::State& state)
{
    if (!OnPath("vipsthumbnail")) {
        state.SkipWithError("vipsthumbnail is not installed (Debian: libvips-tools)");
        return;
    }
    const PhotoFolder& folder = Photos(kPhotos, state.range(0) == 1);
    const std::string out = folder.path + "/vips";
    std::filesystem::create_directory(out);
    const std::string format = out + "/%s.jpg[Q=90]";
    for (auto _ : state) {
        std::vector<char*> argv { const_cast<char*>("vipsthumbnail"), const_cast<char*>("-s"),
            const_cast<char*>("260x192"), const_cast<char*>("-o"), const_cast<char*>(format.c_str()) };
        for (const std::string& photo : folder.photos)
            argv.push_back(const_cast<char*>(photo.c_str()));
        argv.push_back(nullptr);
        const double start = ChildrenCpuSeconds();
        const pid_t child = fork();
        if (child == 0) {
            execvp("vipsthumbnail", argv.data());
            _exit(127);
        }
        int status = 0;
        waitpid(child, &status, 0);
        const double seconds = ChildrenCpuSeconds() - start;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("vipsthumbnail failed");
            return;
        }
        state.SetIterationTime(seconds);
        state.counters["photos_per_cpu_s"] = kPhotos / seconds;
    }
}

tavo::ThumbnailPage FolderPageOf(const std::string& folder)
{
    tavo::PageLines lines;
    tavo::WriteFolderPage(lines, folder, tavo::ViewerSettings());
    return lines.TakePage();
}

// The page as it was before thumbnails: the engine gets every file whole.
class RawFileHandler : public QWebEngineUrlSchemeHandler {
public:
    QByteArray page;
    void requestStarted(QWebEngineUrlRequestJob* job) override
    {
        const QUrl url = job->requestUrl();
        if (url.query().startsWith("page=")) {
            auto* buffer = new QBuffer(job);
            buffer->setData(page);
            buffer->open(QIODevice::ReadOnly);
            job->reply("text/html", buffer);
            return;
        }
        const auto path
            = tavo::PicturePath(url.path(QUrl::FullyEncoded).toLatin1(), url.query(QUrl::FullyEncoded).toLatin1());
        auto* file = new QFile(QString::fromStdString(path.value_or("")), job);
        if (!path || !file->open(QIODevice::ReadOnly)) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        job->reply("image/jpeg", file);
    }
};

// A view of its own whose scheme handler gives the engine every file whole.
struct RawFilesView {
    explicit RawFilesView(const QByteArray& pageBytes)
    {
        handler.page = pageBytes;
        profile.installUrlSchemeHandler("tavo", &handler);
        view.setPage(&page);
        view.resize(1280, 800);
        view.show();
    }
    ~RawFilesView() { view.setPage(nullptr); }

    QWebEngineProfile profile;
    RawFileHandler handler;
    QWebEngineView view;
    QWebEnginePage page { &profile };
};

struct PageTimes {
    double all = 0; // seconds until every <img> is complete
    double firstScreenful = 0;
};

// Has every page of view report through its title when its first screenful
// and then all of its pictures are complete. The page reports it itself:
// polling from here would keep the page's own thread busy and slow down the
// very load being timed. Each load or error counts; the pictures are read
// again only once the count says all may be there, so a page of 10,000 costs
// no more than one of 200 per picture. The first screenful counts while the
// rest of a big page is still being parsed: it is read by index, since the
// count of a document still growing is a walk through all of it. A picture counts once it has its
// address and is complete: one whose load has not been started yet shows an
// empty picture of the page's own making in this world.
void WatchPictures(QWebEnginePage* page, int pictures)
{
    QWebEngineScript watcher;
    watcher.setName(QStringLiteral("bench-watcher"));
    watcher.setInjectionPoint(QWebEngineScript::DocumentCreation);
    watcher.setWorldId(QWebEngineScript::ApplicationWorld);
    watcher.setSourceCode(
        QString("(function () {"
                " var reported = '', ended = 0;"
                " function address(image) { var a = image.getAttribute('src');"
                "  return a && !a.startsWith('data:image/gif'); }"
                " function done(image) { return image.complete && address(image); }"
                " function check(event) {"
                "  if (event && event.target && event.target.tagName === 'IMG' && address(event.target))"
                "   ++ended;"
                "  if (reported === 'all') return;"
                "  var images = document.images, first = Math.min(%1, %2), i;"
                "  if (reported === '' && images[first - 1] !== undefined) {"
                "   for (i = 0; i < first && done(images[i]); ++i) {}"
                "   if (i === first) { reported = 'first'; document.title = 'first'; } }"
                "  if (ended < %1 || images.length !== %1) return;"
                "  for (i = 0; i < images.length && done(images[i]); ++i) {}"
                "  if (i === images.length) { reported = 'all'; document.title = 'all'; }"
                " }"
                " document.addEventListener('load', check, true);"
                " document.addEventListener('error', check, true);"
                " document.addEventListener('DOMContentLoaded', function () { check(null); });"
                "})();")
            .arg(pictures)
            .arg(kFirstScreenful));
    page->scripts().insert(watcher);
}

// Waits for the reports of WatchPictures on the page loading now.
PageTimes WaitForPictures(QWebEnginePage* page, std::chrono::steady_clock::time_point start)
{
    PageTimes times;
    const QMetaObject::Connection connection
        = QObject::connect(page, &QWebEnginePage::titleChanged, [&](const QString& title) {
              const double now = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
              if ((title == "first" || title == "all") && times.firstScreenful == 0)
                  times.firstScreenful = now;
              if (title == "all")
                  times.all = now;
          });
    while (times.all == 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QObject::disconnect(connection);
    return times;
}

const tavo::ThumbnailPage kEmptyPage { "<html><body></body></html>", {} };

// view shown at 1280 x 800 on the empty page, pictures of the next page
// watched.
void ShowEmptyPage(tavo::WebView& view, int pictures)
{
    view.resize(1280, 800);
    view.show();
    WatchPictures(view.Page(), pictures);
    view.Loader().ShowPage(kEmptyPage);
    while (view.Loading())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void BM_PageWithThumbnails(benchmark::State& state)
{
    const PhotoFolder& folder = Photos(kPhotos);
    const tavo::ThumbnailPage page = FolderPageOf(folder.path);
    for (auto _ : state) {
        // A new view: a new, empty thumbnail cache, in memory and shared.
        FreshThumbnailCache shared;
        tavo::WebView view;
        ShowEmptyPage(view, kPhotos);

        auto start = std::chrono::steady_clock::now();
        view.Loader().ShowPage(page);
        const PageTimes first = WaitForPictures(view.Page(), start);

        // Another folder, then back.
        view.Loader().ShowPage(kEmptyPage);
        while (view.Loading())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        start = std::chrono::steady_clock::now();
        view.Loader().ShowPage(page);
        const PageTimes second = WaitForPictures(view.Page(), start);

        state.SetIterationTime(first.all);
        state.counters["first_visit_ms"] = first.all * 1e3;
        state.counters["first_screenful_ms"] = first.firstScreenful * 1e3;
        state.counters["second_visit_ms"] = second.all * 1e3;
    }
}

void BM_PageWithRawFiles(benchmark::State& state)
{
    const PhotoFolder& folder = Photos(kPhotos);
    for (auto _ : state) {
        RawFilesView raw(FolderPageOf(folder.path).bytes);
        QWebEnginePage& page = raw.page;
        WatchPictures(&page, kPhotos);
        bool loaded = false;
        QObject::connect(&page, &QWebEnginePage::loadFinished, [&] { loaded = true; });
        page.setHtml(QString::fromLatin1(kEmptyPage.bytes));
        while (!loaded)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const auto start = std::chrono::steady_clock::now();
        page.load(QUrl("tavo:/?page=1"));
        const PageTimes times = WaitForPictures(&page, start);
        state.SetIterationTime(times.all);
        state.counters["all_ms"] = times.all * 1e3;
        state.counters["first_screenful_ms"] = times.firstScreenful * 1e3;
    }
}

// Leaving a page of 20,000 photos while its thumbnails are still being made:
// from the folder change (the new page written and handed over) until every
// picture of the new page, a screenful of small ones, is complete (and until
// its document has replaced the old one); beside the same page shown from an
// idle view.
void BM_LeaveALoadingPage(benchmark::State& state)
{
    const PhotoFolder& big = Photos(kPhotosOfALoadingPage);
    const tavo::ThumbnailPage bigPage = FolderPageOf(big.path);
    // A folder of 12 small pictures, quick to make: what remains is the cost
    // of leaving the other page.
    const std::string small = BenchFolder(kFirstScreenful * 10);
    for (auto _ : state) {
        FreshThumbnailCache shared;
        double idle = 0;
        {
            tavo::WebView view;
            ShowEmptyPage(view, kFirstScreenful);
            const auto start = std::chrono::steady_clock::now();
            view.Loader().ShowPage(FolderPageOf(small));
            idle = WaitForPictures(view.Page(), start).all;
        }
        tavo::WebView view;
        WatchPictures(view.Page(), kPhotosOfALoadingPage);
        ShowEmptyPage(view, kFirstScreenful);
        // The big page's first screenful shown, and a second of loading more.
        bool shown = false;
        const QMetaObject::Connection connection = QObject::connect(
            view.Page(), &QWebEnginePage::titleChanged, [&](const QString& title) { shown = title == "first"; });
        view.Loader().ShowPage(bigPage);
        while (!shown)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QObject::disconnect(connection);
        const auto loading = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - loading < std::chrono::seconds(1))
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);

        const auto start = std::chrono::steady_clock::now();
        double committed = 0;
        // The new page's own title: its document has replaced the old one.
        const QMetaObject::Connection finished
            = QObject::connect(view.Page(), &QWebEnginePage::titleChanged, [&](const QString& title) {
                  if (committed == 0 && title == "TAVO_JPGViewer")
                      committed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
              });
        view.Loader().ShowPage(FolderPageOf(small));
        const double leave = WaitForPictures(view.Page(), start).all;
        QObject::disconnect(finished);
        state.counters["new_document_ms"] = committed * 1e3;
        state.SetIterationTime(leave);
        state.counters["leave_ms"] = leave * 1e3;
        state.counters["idle_ms"] = idle * 1e3;
    }
}

std::string self;

// One run of the program on folder, in a process of its own: from the page's
// hand-over until every thumbnail is shown, in seconds.
int RunChild(const std::string& folder)
{
    tavo::WebView view;
    ShowEmptyPage(view, kPhotos);
    const auto start = std::chrono::steady_clock::now();
    view.Loader().ShowPage(FolderPageOf(folder));
    std::printf("%.6f\n", WaitForPictures(view.Page(), start).all);
    std::fflush(stdout);
    return 0;
}

double RunOnce(const std::string& folder)
{
    const std::string command = self + " --run-child='" + folder + "'";
    std::FILE* child = popen(command.c_str(), "r");
    double seconds = 0;
    if (child == nullptr || std::fscanf(child, "%lf", &seconds) != 1 || pclose(child) != 0)
        return 0;
    return seconds;
}

// The program started again on a folder it showed in an earlier run: the
// first run fills the shared cache, the second (a new process) reads it.
void BM_SecondRun(benchmark::State& state)
{
    const PhotoFolder& folder = Photos(kPhotos);
    for (auto _ : state) {
        FreshThumbnailCache shared;
        const double first = RunOnce(folder.path);
        const double second = RunOnce(folder.path);
        if (first == 0 || second == 0) {
            state.SkipWithError("a run failed");
            return;
        }
        state.SetIterationTime(second);
        state.counters["first_run_ms"] = first * 1e3;
        state.counters["second_run_ms"] = second * 1e3;
        state.counters["second_of_first_pct"] = second / first * 100;
    }
}

// This process and every process it started (the engine's).
std::set<pid_t> OurProcesses()
{
    std::map<pid_t, pid_t> parents;
    std::unique_ptr<DIR, int (*)(DIR*)> proc(opendir("/proc"), &closedir);
    while (const dirent* entry = readdir(proc.get())) {
        const pid_t pid = pid_t(std::atoi(entry->d_name));
        if (pid <= 0)
            continue;
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), {});
        const std::size_t close = text.rfind(')');
        if (close == std::string::npos)
            continue;
        char state = 0;
        int parent = 0;
        std::sscanf(text.c_str() + close + 1, " %c %d", &state, &parent);
        parents[pid] = pid_t(parent);
    }
    std::set<pid_t> ours { getpid() };
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [pid, parent] : parents)
            if (ours.count(parent) && ours.insert(pid).second)
                grew = true;
    }
    return ours;
}

// The peak resident memory of OurProcesses, summed, in kilobytes.
long PeakMemoryKb()
{
    long total = 0;
    for (const pid_t pid : OurProcesses()) {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("VmHWM:", 0) == 0)
                total += std::atol(line.c_str() + 6);
    }
    return total;
}

// The CPU time OurProcesses have used so far, every thread's, in seconds.
double ProcessesCpuSeconds()
{
    double ticks = 0;
    for (const pid_t pid : OurProcesses()) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), {});
        const std::size_t close = text.rfind(')');
        if (close == std::string::npos)
            continue;
        // After the name: state (3rd field) ... utime (14th) and stime (15th).
        std::istringstream fields(text.substr(close + 2));
        std::string field;
        for (int i = 3; i <= 15 && fields >> field; ++i)
            if (i >= 14)
                ticks += std::atof(field.c_str());
    }
    return ticks / double(sysconf(_SC_CLK_TCK));
}

// The CPU time so far of the threads the big page's figure is spread over:
// the render process's main thread, our UI thread, the engine's IO thread
// (ours too), in seconds.
struct EngineThreadsCpu {
    double renderMain = 0;
    double ui = 0;
    double io = 0;
};

// Field after the name in /proc/.../stat text: utime + stime in seconds, and
// the name between the parentheses.
std::pair<std::string, double> ThreadNameAndCpu(const std::string& statPath)
{
    std::ifstream stat(statPath);
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    const std::size_t open = text.find('(');
    const std::size_t close = text.rfind(')');
    if (open == std::string::npos || close == std::string::npos)
        return {};
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i >= 14)
            ticks += std::atof(field.c_str());
    return { text.substr(open + 1, close - open - 1), ticks / double(sysconf(_SC_CLK_TCK)) };
}

EngineThreadsCpu EngineThreadsCpuNow()
{
    EngineThreadsCpu cpu;
    const std::string own = "/proc/" + std::to_string(getpid());
    cpu.ui = ThreadNameAndCpu(own + "/task/" + std::to_string(getpid()) + "/stat").second;
    for (const auto& entry : std::filesystem::directory_iterator(own + "/task")) {
        const auto [name, seconds] = ThreadNameAndCpu(entry.path().string() + "/stat");
        if (name == "Chrome_IOThread")
            cpu.io += seconds;
    }
    for (const pid_t pid : OurProcesses()) {
        std::ifstream commandLine("/proc/" + std::to_string(pid) + "/cmdline");
        const std::string text((std::istreambuf_iterator<char>(commandLine)), {});
        if (text.find("--type=renderer") != std::string::npos)
            cpu.renderMain
                += ThreadNameAndCpu("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/stat").second;
    }
    return cpu;
}

// The CPU time of this thread.
double ThreadCpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The thumbnail work of a folder's pictures, in CPU-seconds: a sample of
// them made one after the other, scaled to the folder. The folder's pictures
// are a few kinds in turn, and the sample holds each kind as often. The
// least of three rounds: a thread's CPU time grows when the other thread of
// its core is busy (the engine's processes of the run before may still be),
// and the work itself is what it costs on a core of its own.
double ThumbnailWorkSeconds(const PhotoFolder& folder)
{
    const tavo::ViewerSettings settings;
    const QSize cell(settings.ThumbWidth, settings.ThumbHeight);
    const std::size_t sample = std::min<std::size_t>(folder.photos.size(), kSmallPictureKinds * 50);
    double least = 0;
    for (int round = 0; round < 3; ++round) {
        const double start = ThreadCpuSeconds();
        MakeThumbnails(folder.photos, sample, cell);
        const double seconds = ThreadCpuSeconds() - start;
        least = round == 0 ? seconds : std::min(least, seconds);
    }
    return least * double(folder.photos.size()) / double(sample);
}

// A folder of 10,000 small pictures: from the folder's page handed over until
// every thumbnail is shown, beside the thumbnail work of the same pictures
// spread over every core (ratio: the first over the second; 1 would be every
// core busy with nothing but the thumbnails, from the first moment to the
// last), and the CPU the program and its engine used over that work.
void BM_EveryThumbnailOfABigFolder(benchmark::State& state)
{
    const int count = int(state.range(0));
    const PhotoFolder& folder = SmallPictures(count);
    const tavo::ThumbnailPage page = FolderPageOf(folder.path);
    const double cores = QThread::idealThreadCount();
    const double work = ThumbnailWorkSeconds(folder);
    for (auto _ : state) {
        FreshThumbnailCache fresh;
        tavo::WebView view;
        ShowEmptyPage(view, count);
        const double cpuBefore = ProcessesCpuSeconds();
        const EngineThreadsCpu threadsBefore = EngineThreadsCpuNow();
        const auto start = std::chrono::steady_clock::now();
        view.Loader().ShowPage(page);
        const PageTimes times = WaitForPictures(view.Page(), start);
        const double cpu = ProcessesCpuSeconds() - cpuBefore;
        const EngineThreadsCpu threads = EngineThreadsCpuNow();
        // Each over the thumbnail work: where the engine's side of the CPU goes.
        state.counters["render_main_over_work"] = (threads.renderMain - threadsBefore.renderMain) / work;
        state.counters["ui_over_work"] = (threads.ui - threadsBefore.ui) / work;
        state.counters["io_over_work"] = (threads.io - threadsBefore.io) / work;
        state.SetIterationTime(times.all);
        // The CPU the program and the engine used beside the work itself:
        // unlike the time, the machine's other load hardly moves it.
        state.counters["cpu_over_work"] = cpu / work;
        state.counters["all_ms"] = times.all * 1e3;
        state.counters["first_screenful_ms"] = times.firstScreenful * 1e3;
        state.counters["work_per_core_ms"] = work / cores * 1e3;
        state.counters["ratio"] = times.all / (work / cores);
    }
}

// Run in a child of its own, so that each peak starts from nothing. kind:
// "thumbnails" or "raw" for the 12-megapixel photos, "small" for the small
// pictures of a big folder, with count pictures.
int MemoryChild(const std::string& kind, int count)
{
    const PhotoFolder& folder = kind == "small" ? SmallPictures(count) : Photos(count);
    const tavo::ThumbnailPage bytes = FolderPageOf(folder.path);
    const auto start = std::chrono::steady_clock::now();
    FreshThumbnailCache fresh;
    if (kind != "raw") {
        tavo::WebView view;
        view.resize(1280, 800);
        view.show();
        WatchPictures(view.Page(), count);
        view.Loader().ShowPage(bytes);
        WaitForPictures(view.Page(), start);
        std::printf("%ld\n", PeakMemoryKb());
    } else {
        RawFilesView raw(bytes.bytes);
        WatchPictures(&raw.page, count);
        raw.page.load(QUrl("tavo:/?page=1"));
        WaitForPictures(&raw.page, start);
        std::printf("%ld\n", PeakMemoryKb());
    }
    std::fflush(stdout);
    return 0;
}

// The peak memory of the child started with the argument; 0 when it failed.
long ChildPeakMemoryKb(const std::string& argument)
{
    const std::string command = self + " --memory-child=" + argument;
    std::FILE* child = popen(command.c_str(), "r");
    long kb = 0;
    if (child == nullptr || std::fscanf(child, "%ld", &kb) != 1)
        kb = 0;
    if (child != nullptr && pclose(child) != 0)
        kb = 0;
    return kb;
}

void BM_PeakMemoryOf2000Photos(benchmark::State& state)
{
    const bool thumbnails = state.range(0) == 1;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const long kb = ChildPeakMemoryKb(
            std::string(thumbnails ? "thumbnails" : "raw") + ":" + std::to_string(kPhotosForMemory));
        if (kb == 0) {
            state.SkipWithError("the measuring child failed");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        state.counters["peak_mb"] = double(kb) / 1024.0;
    }
}

// The program and its engine processes, on a big folder of small pictures.
void BM_PeakMemoryOfABigFolder(benchmark::State& state)
{
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const long kb = ChildPeakMemoryKb("small:" + std::to_string(state.range(0)));
        if (kb == 0) {
            state.SkipWithError("the measuring child failed");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        state.counters["peak_mb"] = double(kb) / 1024.0;
    }
}

// Each measurement is one run timed by the benchmark itself, three times.
void TimedThrice(benchmark::internal::Benchmark* bench)
{
    bench->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
}

// Baseline photos, then progressive ones.
void Progressive(benchmark::internal::Benchmark* bench)
{
    bench->ArgName("progressive")->Arg(0)->Arg(1);
}

BENCHMARK(BM_ServiceAlone)->Apply(Progressive)->Apply(TimedThrice);
BENCHMARK(BM_ServiceWithSharedCache)->Apply(TimedThrice);
BENCHMARK(BM_SmallPicturesWithSharedCache)->Apply(TimedThrice);
BENCHMARK(BM_Vipsthumbnail)->Apply(Progressive)->Apply(TimedThrice);
BENCHMARK(BM_PageWithThumbnails)->Apply(TimedThrice);
BENCHMARK(BM_PageWithRawFiles)->Apply(TimedThrice);
BENCHMARK(BM_SecondRun)->Apply(TimedThrice);
BENCHMARK(BM_LeaveALoadingPage)->Apply(TimedThrice);
BENCHMARK(BM_EveryThumbnailOfABigFolder)
    ->ArgName("pictures")
    ->Arg(1000)
    ->Arg(kPicturesOfABigFolder)
    ->Apply(TimedThrice);
BENCHMARK(BM_PeakMemoryOfABigFolder)
    ->ArgName("pictures")
    ->Arg(1000)
    ->Arg(kPicturesOfABigFolder)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_PeakMemoryOf2000Photos)
    ->ArgName("thumbnails")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    tavo::PrepareProcess();
    self = std::filesystem::canonical("/proc/self/exe").string();
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind("--run-child=", 0) == 0) {
            int childArgc = 1;
            QApplication app(childArgc, argv);
            return RunChild(argument.substr(std::strlen("--run-child=")));
        }
        const std::string prefix = "--memory-child=";
        if (argument.rfind(prefix, 0) == 0) {
            const std::size_t colon = argument.find(':');
            int childArgc = 1;
            QApplication app(childArgc, argv);
            return MemoryChild(
                argument.substr(prefix.size(), colon - prefix.size()), std::atoi(argument.c_str() + colon + 1));
        }
    }
    // Runs and children start from an empty shared thumbnail cache.
    FreshThumbnailCache shared;
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
