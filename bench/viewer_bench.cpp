// The picture viewer's costs, each beside its floor in the same run:
//   click to shown (load, fit, first paint) of an 18 megapixel baseline and
//   progressive photo beside djpeg of the same files (wall time),
//   loading a 20+ megapixel JPEG beside a bare libjpeg decode of it,
//   a quarter turn of that picture beside a memcpy of its bitmap,
//   the first paint after a fit beside a repaint, a turn's peak memory, and
//   the window thread's longest stall during a 50 megapixel click, its load
//   on that thread (as it was) or off it;
//   and hostile files (a few bytes announcing a huge picture, 20,000 empty
//   scans, a small bitmap with a 2 GiB tail): the viewer's load and the
//   thumbnail of each, with its peak memory.
//   build/bench/viewer_bench
//   build/bench/viewer_bench --benchmark_filter='ClickToShown|Djpeg'
//   build/bench/viewer_bench --benchmark_filter=ClickStall
//   build/bench/viewer_bench --benchmark_filter=Hostile
#include "controls/ImageControl.h"
#include "controls/PictureLoader.h"
#include "core/pictures/FitArithmetic.h"
#include "core/pictures/PictureLoading.h"
#include "core/pictures/QuarterTurn.h"
#include "core/thumbnails/ThumbnailMaker.h"

#include "BenchFolder.h"
#include "support/DamagedFiles.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

namespace {

constexpr int kWidth = 5600;
constexpr int kHeight = 3700; // 20.7 megapixels

// A photo-like JPEG: smooth gradients with fine texture, quality 90.
std::string WritePhoto()
{
    static const tavo::test::TempFolder folder;
    const std::string path = folder.Path() + "/photo.jpg";
    unsigned noise = 12345;
    return tavo::test::WriteWholeFile(
        path, tavo::test::EncodeJpeg(kWidth, kHeight, [&noise](int y, unsigned char* row) {
            for (int x = 0; x < kWidth; ++x) {
                noise = noise * 1103515245u + 12345u;
                const int grain = int((noise >> 16) & 15);
                row[x * 3] = static_cast<unsigned char>((x * 255 / kWidth + grain) & 0xFF);
                row[x * 3 + 1] = static_cast<unsigned char>((y * 255 / kHeight + grain) & 0xFF);
                row[x * 3 + 2] = static_cast<unsigned char>(((x + y) / 40 + grain) & 0xFF);
            }
        }));
}

// An 18 megapixel photo (5184 x 3456, as a camera makes it) of the same
// kind, baseline or progressive.
std::string WritePhoto18(bool progressive)
{
    static const tavo::test::TempFolder folder;
    constexpr int width = 5184, height = 3456;
    tavo::test::JpegOptions options;
    options.progressive = progressive;
    unsigned noise = 4321;
    return tavo::test::WriteWholeFile(folder.Path() + (progressive ? "/progressive.jpg" : "/baseline.jpg"),
        tavo::test::EncodeJpeg(
            width, height,
            [&noise](int y, unsigned char* row) {
                for (int x = 0; x < width; ++x) {
                    noise = noise * 1103515245u + 12345u;
                    const int grain = int((noise >> 16) & 15);
                    row[x * 3] = static_cast<unsigned char>((x * 255 / width + grain) & 0xFF);
                    row[x * 3 + 1] = static_cast<unsigned char>((y * 255 / height + grain) & 0xFF);
                    row[x * 3 + 2] = static_cast<unsigned char>(((x + y) / 40 + grain) & 0xFF);
                }
            },
            options));
}

const std::string& Photo18(bool progressive)
{
    static const std::string baseline = WritePhoto18(false);
    static const std::string progressiveOne = WritePhoto18(true);
    return progressive ? progressiveOne : baseline;
}

// A click on a thumbnail's label until the picture shows: the load, the fit
// to the picture page's area and the first paint.
void ClickToShown(benchmark::State& state)
{
    const std::string& photo = Photo18(state.range(0) == 1);
    tavo::ImageControl control;
    control.SetStretch(true);
    QImage screen(1848, 840, QImage::Format_RGB32);
    for (auto _ : state) {
        control.SetPicture(tavo::LoadPicture(photo));
        const QImage& picture = control.Picture();
        control.resize(tavo::FittedSize(picture.width(), picture.height(), 1848, 840));
        control.render(&screen);
        benchmark::DoNotOptimize(screen.constBits());
    }
}

// A 50 megapixel photo (8660 x 5774) of the same kind.
const std::string& Photo50()
{
    static const tavo::test::TempFolder folder;
    static const std::string path = [] {
        constexpr int width = 8660, height = 5774;
        unsigned noise = 999;
        return tavo::test::WriteWholeFile(
            folder.Path() + "/fifty.jpg", tavo::test::EncodeJpeg(width, height, [&noise](int y, unsigned char* row) {
                for (int x = 0; x < width; ++x) {
                    noise = noise * 1103515245u + 12345u;
                    const int grain = int((noise >> 16) & 15);
                    row[x * 3] = static_cast<unsigned char>((x * 255 / width + grain) & 0xFF);
                    row[x * 3 + 1] = static_cast<unsigned char>((y * 255 / height + grain) & 0xFF);
                    row[x * 3 + 2] = static_cast<unsigned char>(((x + y) / 40 + grain) & 0xFF);
                }
            }));
    }();
    return path;
}

// A click on a 50 megapixel picture's label until it shows fitted and
// painted, with a 1 ms timer on the window's thread: the longest time that
// thread took no event (stall_ms, the mean over the clicks; worst_stall_ms).
// worker 0 loads on the window's thread, as the click did before; 1 through
// the window's PictureLoader.
void ClickStall(benchmark::State& state)
{
    const std::string& photo = Photo50();
    const bool worker = state.range(0) == 1;
    tavo::ImageControl control;
    control.SetStretch(true);
    QImage screen(1848, 840, QImage::Format_RGB32);
    bool shown = false;
    const auto show = [&](const QImage& picture) {
        control.SetPicture(picture);
        control.resize(tavo::FittedSize(picture.width(), picture.height(), 1848, 840));
        control.render(&screen);
        shown = true;
    };
    tavo::PictureLoader loader;
    QObject::connect(
        &loader, &tavo::PictureLoader::Loaded, [&](const std::string&, const QImage& picture) { show(picture); });
    double total = 0, worst = 0;
    for (auto _ : state) {
        shown = false;
        QElapsedTimer clock;
        qint64 last = 0, longest = 0;
        QTimer ticks;
        ticks.setTimerType(Qt::PreciseTimer);
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            longest = std::max(longest, now - last);
            last = now;
        });
        ticks.start(1);
        clock.start();
        QTimer::singleShot(0, [&] {
            if (worker)
                loader.Load(photo);
            else
                show(tavo::LoadPicture(photo));
        });
        while (!shown)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        longest = std::max(longest, clock.nsecsElapsed() - last);
        total += double(longest) / 1e6;
        worst = std::max(worst, double(longest) / 1e6);
    }
    state.counters["stall_ms"] = benchmark::Counter(total, benchmark::Counter::kAvgIterations);
    state.counters["worst_stall_ms"] = worst;
}

// The floor: djpeg decoding the same file, as a whole process.
void Djpeg(benchmark::State& state)
{
    const std::string& photo = Photo18(state.range(0) == 1);
    rusage before {};
    getrusage(RUSAGE_CHILDREN, &before);
    for (auto _ : state) {
        const pid_t child = fork();
        if (child == 0) {
            execlp("djpeg", "djpeg", "-outfile", "/dev/null", photo.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("djpeg failed (Debian: libjpeg-turbo-progs)");
            return;
        }
    }
    // Its own processor time, beside ClickToShown's, which runs on this thread.
    rusage after {};
    getrusage(RUSAGE_CHILDREN, &after);
    const auto seconds = [](const rusage& usage) {
        return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
            + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    };
    state.counters["child_cpu_ms"] = (seconds(after) - seconds(before)) * 1e3 / double(state.iterations());
}

const std::string& Photo()
{
    static const std::string path = WritePhoto();
    return path;
}

const QImage& Picture()
{
    static const QImage picture = tavo::LoadPicture(Photo());
    return picture;
}

void LoadPicture(benchmark::State& state)
{
    for (auto _ : state) {
        QImage picture = tavo::LoadPicture(Photo());
        benchmark::DoNotOptimize(picture.constBits());
    }
}

// The floor: libjpeg alone, default settings, into a newly allocated buffer.
void BareLibjpegDecode(benchmark::State& state)
{
    for (auto _ : state) {
        FILE* file = std::fopen(Photo().c_str(), "rb");
        jpeg_decompress_struct info {};
        jpeg_error_mgr errors {};
        info.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&info);
        jpeg_stdio_src(&info, file);
        jpeg_read_header(&info, TRUE);
        info.out_color_space = JCS_RGB;
        jpeg_start_decompress(&info);
        const std::size_t line = std::size_t(info.output_width) * 3;
        std::unique_ptr<JSAMPLE[]> pixels(new JSAMPLE[line * info.output_height]);
        while (info.output_scanline < info.output_height) {
            JSAMPROW rows[] = { pixels.get() + line * info.output_scanline };
            jpeg_read_scanlines(&info, rows, 1);
        }
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        std::fclose(file);
        benchmark::DoNotOptimize(pixels.get());
    }
}

void QuarterTurn(benchmark::State& state)
{
    const QImage& picture = Picture();
    int lastColumn = 0;
    for (auto _ : state) {
        QImage turned = tavo::QuarterTurn(
            picture, tavo::TurnDirection::Clockwise, [&lastColumn](int column) { lastColumn = column; });
        benchmark::DoNotOptimize(turned.constBits());
    }
    benchmark::DoNotOptimize(lastColumn);
    state.counters["megapixels"] = double(picture.width()) * picture.height() / 1e6;
}

// The floor: copying the same bitmap into a buffer that is already touched.
void MemcpyBitmap(benchmark::State& state)
{
    const QImage& picture = Picture();
    const std::size_t bytes = std::size_t(picture.sizeInBytes());
    std::vector<uchar> target(bytes, 1);
    for (auto _ : state) {
        std::memcpy(target.data(), picture.constBits(), bytes);
        benchmark::ClobberMemory();
    }
}

// The first paint after a fit scales the picture for the control's new size.
void FirstPaintAfterFit(benchmark::State& state)
{
    tavo::ImageControl control;
    control.SetPicture(Picture());
    control.SetStretch(true);
    const QSize fitted = tavo::FittedSize(Picture().width(), Picture().height(), 1848, 840);
    QImage target(fitted, QImage::Format_RGB32);
    int step = 0;
    for (auto _ : state) {
        // A different size each time, as each fit to a new area is.
        control.resize(fitted.width() - (step++ & 1), fitted.height());
        control.render(&target);
    }
}

void Repaint(benchmark::State& state)
{
    tavo::ImageControl control;
    control.SetPicture(Picture());
    control.SetStretch(true);
    control.resize(tavo::FittedSize(Picture().width(), Picture().height(), 1848, 840));
    QImage target(control.size(), QImage::Format_RGB32);
    control.render(&target);
    for (auto _ : state)
        control.render(&target);
}

long StatusKb(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::atol(line.c_str() + std::strlen(field));
    return -1;
}

// Memory held at the peak of a turn, the picture's own included, as a
// multiple of one bitmap. The control gives up its picture for the turned one.
void TurnPeakMemory(benchmark::State& state)
{
    double ratio = 0;
    for (auto _ : state) {
        const long before = StatusKb("VmRSS:");
        QImage shown = tavo::LoadPicture(Photo());
        const double bitmapKb = double(shown.sizeInBytes()) / 1024;
        std::ofstream("/proc/self/clear_refs") << "5"; // the peak starts from here
        shown = tavo::QuarterTurn(shown, tavo::TurnDirection::Clockwise);
        const long peak = StatusKb("VmHWM:");
        ratio = double(peak - before) / bitmapKb;
        benchmark::DoNotOptimize(shown.constBits());
    }
    state.counters["peak_over_bitmap"] = ratio;
}

// Files found by fuzzing, each made once per run.
std::string HostileFile(int which)
{
    static const tavo::test::TempFolder folder;
    switch (which) {
    case 0: // a few hundred bytes announcing 20000 x 20000
        return tavo::test::HugeJpeg(folder, "huge.jpg", 20000, 20000);
    case 1: { // 55 bytes announcing 16,711,948 x 3 at 16 bits
        const unsigned char bytes[] = { 0x42, 0x4d, 0xaa, 0xff, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x42, 0x00, 0x00,
            0x00, 0x28, 0x00, 0x00, 0x00, 0x0c, 0x01, 0xff, 0x00, 0x03, 0x00, 0x00, 0x00, 0x01, 0x00, 0x10, 0x00, 0x00,
            0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x16, 0x00, 0x44, 0x61, 0x7e, 0x9b, 0x5c, 0x79, 0x00, 0x28, 0xe8,
            0x61, 0x7e, 0x9b, 0x5c, 0x44, 0x61, 0x7e };
        return folder.WriteFile("fuzzed.bmp", std::string(reinterpret_cast<const char*>(bytes), sizeof bytes));
    }
    case 2: { // a progressive 2000 x 2000 grey picture's first scan, then
              // 20,000 empty refinements of its DC
        tavo::test::JpegOptions options;
        options.progressive = true;
        options.grayscale = true;
        const std::string whole = tavo::test::EncodeJpeg(
            2000, 2000, [](int y, unsigned char* row) { std::memset(row, y & 0xFF, 2000); }, options);
        // The first scan's data ends at the first marker after its header.
        const std::size_t sos = whole.find("\xFF\xDA");
        std::size_t firstEnd = sos + 2 + (std::size_t(uchar(whole[sos + 2])) << 8 | uchar(whole[sos + 3]));
        while (!(uchar(whole[firstEnd]) == 0xFF && uchar(whole[firstEnd + 1]) != 0
            && (uchar(whole[firstEnd + 1]) & 0xF8) != 0xD0))
            ++firstEnd;
        std::string bytes = whole.substr(0, firstEnd);
        for (int i = 0; i < 20000; ++i)
            bytes += std::string("\xFF\xDA\x00\x08\x01\x01\x00\x00\x00\x10", 10);
        return folder.WriteFile("scans.jpg", bytes + "\xFF\xD9");
    }
    default: { // a 64 x 64 bitmap and a sparse tail to 2 GiB
        QImage small(64, 64, QImage::Format_RGB888);
        small.fill(Qt::darkGreen);
        const std::string path = folder.Path() + "/tail.bmp";
        small.save(QString::fromStdString(path), "BMP");
        if (truncate(path.c_str(), off_t(2) << 30) != 0)
            throw std::runtime_error("cannot size " + path);
        return path;
    }
    }
}

const char* const kHostileNames[]
    = { "tiny JPEG announcing 20000x20000", "55-byte BMP", "20,000 empty scans", "BMP with a 2 GiB tail" };

// Each hostile file viewed, or made into a thumbnail: the time per file and
// the memory at the peak above what was held before (the most of any run).
void Hostile(benchmark::State& state, bool thumbnail)
{
    const std::string path = HostileFile(int(state.range(0)));
    state.SetLabel(kHostileNames[state.range(0)]);
    // Over every run of the case, the first included: later iterations
    // reuse the memory the first one left.
    static long peaks[2][4] = {};
    long& peakKb = peaks[thumbnail ? 1 : 0][state.range(0)];
    for (auto _ : state) {
        const long before = StatusKb("VmRSS:");
        std::ofstream("/proc/self/clear_refs") << "5";
        try {
            if (thumbnail) {
                std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
                benchmark::DoNotOptimize(
                    tavo::MakeThumbnail(file.get(), path.back() == 'p', QSize(260, 192), 1).jpeg.size());
            } else {
                benchmark::DoNotOptimize(tavo::LoadPicture(path).constBits());
            }
        } catch (const std::exception&) {
            // Refused: what the user is told costs nothing worth timing.
        }
        peakKb = std::max(peakKb, StatusKb("VmHWM:") - before);
    }
    state.counters["peak_MB"] = double(peakKb) / 1024;
}

void HostileViewed(benchmark::State& state)
{
    Hostile(state, false);
}

void HostileThumbnail(benchmark::State& state)
{
    Hostile(state, true);
}

} // namespace

BENCHMARK(ClickToShown)
    ->ArgName("progressive")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3)
    ->UseRealTime();
BENCHMARK(Djpeg)->ArgName("progressive")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();
BENCHMARK(ClickStall)->ArgName("worker")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();
BENCHMARK(TurnPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadPicture)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BareLibjpegDecode)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(QuarterTurn)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(MemcpyBitmap)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(FirstPaintAfterFit)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(Repaint)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(HostileViewed)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(HostileThumbnail)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->MinTime(1);
