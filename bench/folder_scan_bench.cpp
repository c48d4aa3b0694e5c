// Scanning a folder of 20,000 files and writing its page, beside the floor:
// listing the folder and asking every entry's status (fstatat) for its
// size, which the page needs anyway. Two folders: 2,000 pictures among other
// files, and 20,000 pictures. The goal is compared in wall time; on a busy
// machine, interleave the repetitions and run it more than once:
//   build/bench/folder_scan_bench --benchmark_enable_random_interleaving=true
#include "BenchFolder.h"
#include "core/page/FolderPage.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int Files = 20000;

// 20,000 small files, every one named as a picture (the scan reads none).
std::string PictureFolder()
{
    static const tavo::test::TempFolder folder;
    static const bool made = [] {
        for (int i = 0; i < Files; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "IMG_%05d.JPG", i);
            folder.WriteFile(name, std::string(std::size_t(1000 + i), 'x'));
        }
        return true;
    }();
    (void)made;
    return folder.Path();
}

std::string Folder(const benchmark::State& state)
{
    return state.range(0) == 1 ? PictureFolder() : BenchFolder(Files);
}

void BM_ListAndStatEveryEntry(benchmark::State& state)
{
    const std::string folder = Folder(state);
    for (auto _ : state) {
        long long total = 0;
        DIR* dir = opendir(folder.c_str());
        while (const dirent* entry = readdir(dir)) {
            struct stat info { };
            if (fstatat(dirfd(dir), entry->d_name, &info, 0) == 0)
                total += info.st_size;
        }
        closedir(dir);
        benchmark::DoNotOptimize(total);
    }
}

void BM_ScanAndWritePage(benchmark::State& state)
{
    const std::string folder = Folder(state);
    const tavo::ViewerSettings settings;
    for (auto _ : state) {
        tavo::PageLines lines;
        tavo::WriteFolderPage(lines, folder, settings);
        QByteArray bytes = tavo::PageBytes(lines);
        benchmark::DoNotOptimize(bytes.constData()); // data() would copy the shared bytes
    }
}

// A folder where some entries are pictures, then one of pictures only; five
// repetitions, their aggregates only. The CPU time is the process's: the
// scan asks for the files' status on two threads.
void EitherFolder(benchmark::internal::Benchmark* bench)
{
    bench->ArgName("all_pictures")
        ->MeasureProcessCPUTime()
        ->Arg(0)
        ->Arg(1)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
}

BENCHMARK(BM_ListAndStatEveryEntry)->Apply(EitherFolder);
BENCHMARK(BM_ScanAndWritePage)->Apply(EitherFolder);

} // namespace

BENCHMARK_MAIN();
