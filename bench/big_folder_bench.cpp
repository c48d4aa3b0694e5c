// A folder of 100,000 small pictures opened in the real main window, by a
// double click on its item in the folder list, as a user opens it: whether
// the window keeps answering while the page is written, handed over and
// loaded. Figures, from the double click on:
// - longest_stall_ms: the largest gap between two ticks of a 10 ms timer on
//   the window's thread (the longest the window did not answer), and when it
//   ended (stall_end_ms); stall_cpu_ms: the CPU the window's thread used in
//   that gap, which the machine's other load hardly moves;
// - click_wait_ms: the longest a click on the folder list waited to be
//   answered (a click on another item is posted every 100 ms; it is answered
//   when the list's current item changes);
// - document_ms: until the page's document is parsed (its boxes are there);
// - the measurement goes on until 3 s after that, or for 5 minutes at most
//   (document_ms then 0).
// The pictures are hard links to a few small JPEGs, so they cost no disk.
//   build/bench/big_folder_bench
//   build/bench/big_folder_bench --benchmark_filter=pictures:10000
#include "core/settings/SettingsFile.h"
#include "windows/MainFormUnit.h"

#include "BenchFolder.h"
#include "support/MainFormControls.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

using tavo::test::Controls;

constexpr int SmallPictureKinds = 8;
constexpr int AfterDocumentMs = 3000;
constexpr int GiveUpMs = 300000;

// root/big: count pictures.
struct BigFolder {
    tavo::test::TempFolder root;
    std::string big;
};

const BigFolder& MadeFolder(int count)
{
    static std::map<int, std::unique_ptr<BigFolder>> made;
    auto& folder = made[count];
    if (folder)
        return *folder;
    folder = std::make_unique<BigFolder>();
    folder->big = folder->root.MakeFolder("big");
    std::vector<std::string> kinds;
    for (int kind = 0; kind < SmallPictureKinds; ++kind)
        kinds.push_back(folder->root.WriteFile(
            "kind" + std::to_string(kind) + ".bin", tavo::test::EncodeJpeg(160, 120, [kind](int y, unsigned char* row) {
                for (int x = 0; x < 160; ++x) {
                    row[x * 3] = static_cast<unsigned char>(x + kind * 30);
                    row[x * 3 + 1] = static_cast<unsigned char>(y * 2);
                    row[x * 3 + 2] = static_cast<unsigned char>((x ^ y) + kind);
                }
            })));
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/IMG_%06d.JPG", i + 1);
        if (link(kinds[std::size_t(i) % kinds.size()].c_str(), (folder->big + name).c_str()) != 0)
            std::abort();
    }
    return *folder;
}

int RowOf(const tavo::DirectoryListBox& list, const std::string& folder)
{
    for (int row = 0; row < list.count(); ++row)
        if (list.ItemFolder(row) == folder)
            return row;
    return -1;
}

// Posts what the window system gives for a click (and, with twice, a double
// click) on the list's row: answered whenever the window's thread gets to it.
void PostClick(tavo::DirectoryListBox& list, int row, bool twice)
{
    QWidget* viewport = list.viewport();
    const QPointF at = list.visualItemRect(list.item(row)).center();
    const QPointF global = viewport->mapToGlobal(at);
    const auto post = [&](QEvent::Type type) {
        QCoreApplication::postEvent(viewport,
            new QMouseEvent(type, at, global, Qt::LeftButton,
                type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier));
    };
    post(QEvent::MouseButtonPress);
    post(QEvent::MouseButtonRelease);
    if (twice) {
        post(QEvent::MouseButtonDblClick);
        post(QEvent::MouseButtonRelease);
    }
}

double ThreadCpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) * 1e-6;
}

void WaitFor(const std::function<bool()>& done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < GiveUpMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

void BM_BigFolderKeepsAnswering(benchmark::State& state)
{
    const BigFolder& folder = MadeFolder(int(state.range(0)));
    const tavo::test::TempFolder settings;
    settings.WriteFile("TAVOPhoto.ini", "[General]\nDefault_Path=" + folder.root.Path() + "\n");
    const tavo::ScopedSettingsFile settingsFile(settings.Path() + "/TAVOPhoto.ini");
    for (auto _ : state) {
        std::unique_ptr<tavo::TMainForm> form = tavo::TMainForm::Create();
        form->show();
        tavo::DirectoryListBox& list = *Controls(form).DirectoryListBox1;
        WaitFor([&] { return !Controls(form).IconView->Loading(); });
        const int bigRow = RowOf(list, folder.big);
        if (bigRow < 0) {
            state.SkipWithError("the folder list does not show the big folder");
            return;
        }

        QElapsedTimer clock;
        qint64 lastTick = 0;
        qint64 longestStall = 0;
        qint64 stallEnd = 0;
        double lastCpu = ThreadCpuMs();
        double stallCpu = 0;
        QTimer ticks;
        ticks.setTimerType(Qt::PreciseTimer);
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            const qint64 now = clock.elapsed();
            const double cpu = ThreadCpuMs();
            if (now - lastTick > longestStall) {
                longestStall = now - lastTick;
                stallEnd = now;
                stallCpu = cpu - lastCpu;
            }
            lastTick = now;
            lastCpu = cpu;
        });

        // Clicks on the list's first two rows (the big folder's parents), in
        // turn: each is answered when the list's current row changes.
        qint64 clickPosted = -1;
        qint64 longestClickWait = 0;
        int clicks = 0;
        const QMetaObject::Connection answered = QObject::connect(&list, &QListWidget::currentRowChanged, [&](int) {
            if (clickPosted >= 0)
                longestClickWait = std::max(longestClickWait, clock.elapsed() - clickPosted);
            clickPosted = -1;
        });
        QTimer clicker;
        QObject::connect(&clicker, &QTimer::timeout, [&] {
            // The list of the big folder's own sub-folders is shown once it
            // is opened: its first row is the root, its rows above the big
            // folder's are its parents.
            if (clickPosted >= 0 || list.Directory() != folder.big || list.count() < 2)
                return;
            clickPosted = clock.elapsed();
            PostClick(list, ++clicks % 2, false);
        });

        bool documentReady = false;
        qint64 documentAt = 0;
        const QMetaObject::Connection ready
            = QObject::connect(Controls(form).IconView, &tavo::WebView::DocumentReady, [&] {
                  documentReady = true;
                  documentAt = clock.elapsed();
              });

        clock.start();
        lastCpu = ThreadCpuMs();
        ticks.start(10);
        clicker.start(100);
        PostClick(list, bigRow, true);
        WaitFor([&] { return documentReady && clock.elapsed() > documentAt + AfterDocumentMs; });
        ticks.stop();
        clicker.stop();
        QObject::disconnect(answered);
        QObject::disconnect(ready);
        state.SetIterationTime(double(longestStall) / 1e3);
        state.counters["longest_stall_ms"] = double(longestStall);
        state.counters["stall_end_ms"] = double(stallEnd);
        state.counters["stall_cpu_ms"] = stallCpu;
        state.counters["click_wait_ms"] = double(longestClickWait);
        state.counters["clicks"] = clicks;
        state.counters["document_ms"] = double(documentAt);
    }
}

BENCHMARK(BM_BigFolderKeepsAnswering)
    ->ArgName("pictures")
    ->Arg(100000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
