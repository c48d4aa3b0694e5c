// From handing a page of 2,000 thumbnail cells to the web view until the
// engine reports it loaded (pictures included), headless.
//   build/bench/page_load_bench
#include "BenchFolder.h"
#include "app/Application.h"
#include "controls/web/PageLoader.h"
#include "controls/web/WebView.h"
#include "core/page/FolderPage.h"

#include <QApplication>
#include <QWebEnginePage>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

void BM_LoadPageOf2000Cells(benchmark::State& state)
{
    const std::string folder = BenchFolder(20000);
    tavo::PageLines page;
    tavo::WriteFolderPage(page, folder, tavo::ViewerSettings());

    tavo::WebView view;
    view.resize(1280, 800);
    view.show();
    view.Loader().ShowPage({ "<html><body></body></html>", {} });
    for (auto _ : state) {
        tavo::PageLines lines = page;
        const auto start = std::chrono::steady_clock::now();
        view.Loader().ShowPage(lines.TakePage());
        while (view.Loading())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (state.iterations() == 0) {
            // Every picture must have come through, or the figure means nothing.
            bool counted = false;
            int loaded = 0;
            view.Page()->runJavaScript("Array.from(document.images).filter(i => i.naturalWidth > 0).length",
                [&](const QVariant& v) { loaded = v.toInt(), counted = true; });
            while (!counted)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            state.counters["pictures"] = loaded;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

BENCHMARK(BM_LoadPageOf2000Cells)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

} // namespace
