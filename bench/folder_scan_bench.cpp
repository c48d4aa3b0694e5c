// Scanning a folder of 20,000 files (2,000 pictures) and writing its page,
// beside the floor: listing the folder and opening every file for its size,
// which the page needs anyway.
//   build/bench/folder_scan_bench
#include "BenchFolder.h"
#include "core/page/FolderPage.h"

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int Files = 20000;

void BM_ListAndOpenEveryFile(benchmark::State& state)
{
    const std::string folder = BenchFolder(Files);
    for (auto _ : state) {
        long long total = 0;
        DIR* dir = opendir(folder.c_str());
        while (const dirent* entry = readdir(dir)) {
            const int fd = open((folder + "/" + entry->d_name).c_str(), O_RDONLY | O_NONBLOCK);
            struct stat info { };
            if (fd >= 0 && fstat(fd, &info) == 0)
                total += info.st_size;
            if (fd >= 0)
                close(fd);
        }
        closedir(dir);
        benchmark::DoNotOptimize(total);
    }
}

void BM_ScanAndWritePage(benchmark::State& state)
{
    const std::string folder = BenchFolder(Files);
    const tavo::ViewerSettings settings;
    for (auto _ : state) {
        tavo::PageLines lines;
        tavo::WriteFolderPage(lines, folder, settings);
        QByteArray bytes = tavo::PageBytes(lines);
        benchmark::DoNotOptimize(bytes.data());
    }
}

BENCHMARK(BM_ListAndOpenEveryFile)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ScanAndWritePage)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
