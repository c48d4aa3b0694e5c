// The selection list on the real grid: totals over 1,000 listed files (every
// size read from disk), and adding a picture to a list of 10,000 rows.
//   build/bench/selection_bench
#include "BenchFolder.h"
#include "controls/StringGrid.h"
#include "core/selection/SelectionList.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

void Fill(tavo::StringGrid& grid, const std::string& folder, int rows)
{
    grid.SetColCount(3);
    grid.SetRowCount(2);
    tavo::WriteSelectionHeaders(grid);
    for (int i = 0; i < rows; ++i)
        tavo::AddToSelection(grid, "file" + std::to_string(i) + (i % 10 == 0 ? ".jpg" : ".dat"), "1.0kb", folder);
}

void BM_TotalsOf1000Files(benchmark::State& state)
{
    const std::string folder = BenchFolder(1000);
    tavo::StringGrid grid;
    Fill(grid, folder, 1000);
    for (auto _ : state) {
        const tavo::SelectionTotals totals = tavo::CountSelection(grid);
        benchmark::DoNotOptimize(totals.bytes);
    }
}

void BM_AddTo10000Rows(benchmark::State& state)
{
    tavo::StringGrid grid;
    Fill(grid, "/bench", 10000);
    int added = 0;
    for (auto _ : state) {
        // A new name each time: the whole list is searched, then one row grows.
        benchmark::DoNotOptimize(tavo::AddToSelection(grid, "new" + std::to_string(added++) + ".jpg", "1.0kb", "/X"));
    }
}

BENCHMARK(BM_TotalsOf1000Files)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddTo10000Rows)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace
