// A key's step through the thumbnail page of a folder of 20,000 files (2,000
// pictures): finding the next one among the names of the page handed over.
// The names are the page's value's, so a step reads no page back, and the
// second figure, once of names kept between steps, is the same step.
//   build/bench/page_walk_bench
#include "BenchFolder.h"
#include "core/page/FolderPage.h"
#include "core/page/PageWalk.h"

#include <benchmark/benchmark.h>

namespace {

tavo::ThumbnailPage BenchPage()
{
    tavo::PageLines lines;
    tavo::WriteFolderPage(lines, BenchFolder(20000), tavo::ViewerSettings());
    return lines.TakePage();
}

// The page's names are its value's: a step reads no page.
void BM_WalkStepReadingThePage(benchmark::State& state)
{
    const tavo::ThumbnailPage page = BenchPage();
    const std::string middle(page.pictures.at(1000).Name());
    for (auto _ : state) {
        std::optional<std::string> next = tavo::WalkTarget(page.pictures, middle, tavo::WalkStep::Next);
        benchmark::DoNotOptimize(next);
    }
}

void BM_WalkStepWithKeptNames(benchmark::State& state)
{
    const tavo::ThumbnailPage page = BenchPage();
    const std::string middle(page.pictures.at(1000).Name());
    for (auto _ : state) {
        std::optional<std::string> next = tavo::WalkTarget(page.pictures, middle, tavo::WalkStep::Next);
        benchmark::DoNotOptimize(next);
    }
}

BENCHMARK(BM_WalkStepReadingThePage)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_WalkStepWithKeptNames)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
