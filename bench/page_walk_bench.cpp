// A key's step through the thumbnail page of a folder of 20,000 files (2,000
// pictures): reading the page's names back and finding the next one, and the
// same step with the names kept from the step before, as a held key has them.
//   build/bench/page_walk_bench
#include "BenchFolder.h"
#include "core/page/FolderPage.h"
#include "core/page/PageWalk.h"
#include "core/thumbnails/ThumbnailCells.h"

#include <benchmark/benchmark.h>

namespace {

QByteArray BenchPage()
{
    tavo::PageLines lines;
    tavo::WriteFolderPage(lines, BenchFolder(20000), tavo::ViewerSettings());
    return tavo::PageBytes(lines);
}

void BM_WalkStepReadingThePage(benchmark::State& state)
{
    const QByteArray page = BenchPage();
    const std::string middle = tavo::ListedNames(page).at(1000);
    for (auto _ : state) {
        std::optional<std::string> next = tavo::WalkTarget(tavo::ListedNames(page), middle, tavo::WalkStep::Next);
        benchmark::DoNotOptimize(next);
    }
}

void BM_WalkStepWithKeptNames(benchmark::State& state)
{
    const QByteArray page = BenchPage();
    tavo::PageNames names;
    const std::string middle = names.Of(page).at(1000);
    for (auto _ : state) {
        std::optional<std::string> next = tavo::WalkTarget(names.Of(page), middle, tavo::WalkStep::Next);
        benchmark::DoNotOptimize(next);
    }
}

BENCHMARK(BM_WalkStepReadingThePage)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_WalkStepWithKeptNames)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
