// The selection list: totals over 1,000 listed files (every size read from
// disk), adding a picture to a list of 10,000 rows, and that add shown in the
// real grid as the window shows it.
//   build/bench/selection_bench
#include "BenchFolder.h"
#include "controls/StringGrid.h"
#include "core/selection/SelectionList.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

tavo::SelectionList Listed(const std::string& folder, int rows)
{
    tavo::SelectionList list;
    for (int i = 0; i < rows; ++i)
        list.Add({ "file" + std::to_string(i) + (i % 10 == 0 ? ".jpg" : ".dat"), folder, 1024 });
    return list;
}

void BM_TotalsOf1000Files(benchmark::State& state)
{
    const tavo::SelectionList list = Listed(BenchFolder(1000), 1000);
    for (auto _ : state) {
        const tavo::SelectionTotals totals = tavo::CountSelection(list);
        benchmark::DoNotOptimize(totals.bytes);
    }
}

void BM_AddTo10000Rows(benchmark::State& state)
{
    tavo::SelectionList list = Listed("/bench", 10000);
    int added = 0;
    for (auto _ : state) {
        // A new name each time: looked up, then one row more.
        benchmark::DoNotOptimize(list.Add({ "new" + std::to_string(added++) + ".jpg", "/X", 1024 }));
    }
}

void BM_AddTo10000RowsShown(benchmark::State& state)
{
    tavo::SelectionList list = Listed("/bench", 10000);
    tavo::StringGrid grid;
    grid.SetColCount(3);
    tavo::ShowSelection(grid, list);
    int added = 0;
    for (auto _ : state) {
        list.Add({ "new" + std::to_string(added++) + ".jpg", "/X", 1024 });
        tavo::ShowSelection(grid, list, list.Count());
    }
}

BENCHMARK(BM_TotalsOf1000Files)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddTo10000Rows)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_AddTo10000RowsShown)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace
