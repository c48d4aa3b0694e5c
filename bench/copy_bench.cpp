// Copying the selection into a folder: 200 pictures of 8 MB, through the copy
// dialog's run and through the copy function alone (each copy flushed, the
// folder and its file system flushed at the end), beside the floor: cp of
// the same files followed by a flush of the target's file system (sync -f).
// The target is COPY_BENCH_TARGET when set (a folder on a real file system:
// a loop-mounted ext4 image, a stick), else a folder beside the sources.
// Between iterations the copies are removed and everything is synced, so
// each iteration starts with no dirty pages.
#include "BenchFolder.h"
#include "app/Application.h"
#include "controls/MessageBox.h"
#include "core/base/FileText.h"
#include "core/selection/CopyToFolder.h"
#include "windows/CopyFormUnit.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr int FileCount = 200;
constexpr std::size_t FileBytes = 8 << 20;

// Messages of the dialog go nowhere: the run must not wait for a click.
class SilentSink final : public tavo::MessageSink {
public:
    void Show(const QString&, tavo::MessageIcon) override { }
};

struct Pictures {
    tavo::test::TempFolder scratch;
    // Initialised from scratch, so it has to be declared after it.
    std::string root = scratch.Path();
    std::string source;
    std::string target;
    std::vector<std::string> names;

    Pictures()
    {
        source = root + "/source";
        const QByteArray given = qgetenv("COPY_BENCH_TARGET");
        target = given.isEmpty() ? root + "/target" : given.toStdString() + "/copy-bench-target";
        std::filesystem::create_directory(source);
        std::filesystem::create_directory(target);
        std::string bytes(FileBytes, '\0');
        std::uint32_t state = 12345;
        for (int i = 0; i < FileCount; ++i) {
            for (std::size_t at = 0; at < bytes.size(); at += 4) {
                state = state * 1664525u + 1013904223u;
                bytes[at] = char(state >> 24);
                bytes[at + 1] = char(state >> 16);
                bytes[at + 2] = char(state >> 8);
                bytes[at + 3] = char(i);
            }
            char name[32];
            std::snprintf(name, sizeof name, "IMG_%04d.JPG", i + 1);
            names.emplace_back(name);
            std::FILE* file = std::fopen((source + "/" + name).c_str(), "wb");
            std::fwrite(bytes.data(), 1, bytes.size(), file);
            std::fclose(file);
        }
        sync();
    }

    ~Pictures() { std::filesystem::remove_all(target); }

    // Called with the timing paused. On an empty target, as before the first iteration, it only
    // syncs.
    void ClearTarget() const
    {
        for (const auto& entry : std::filesystem::directory_iterator(target))
            std::filesystem::remove(entry.path());
        sync();
    }

    // What sync -f does: the target's file system flushed.
    bool FlushTarget() const
    {
        const int folder = open(target.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const bool flushed = folder >= 0 && syncfs(folder) == 0;
        if (folder >= 0)
            close(folder);
        return flushed;
    }
};

// Null until main points it at its local Pictures, which must happen before the benchmarks run.
Pictures* pictures = nullptr;

void BM_CopyDialog(benchmark::State& state)
{
    SilentSink sink;
    tavo::ScopedMessageSink silence(sink);
    tavo::SelectionRows selection;
    // Rows count from 1 here: picture 0 is row 1, picture 199 is row 200, and rowCount is 201.
    selection.rowCount = FileCount + 1;
    for (int i = 0; i < FileCount; ++i)
        selection.rows.push_back({ i + 1, pictures->names[i], pictures->source });
    for (auto _ : state) {
        state.PauseTiming();
        pictures->ClearTarget();
        // Each iteration gets a new dialog, built and given its target while the clock is stopped,
        // so that the time covers the click handler and not the setup.
        tavo::TCopyForm dialog(selection);
        dialog.DirTXT->setText(tavo::DecodeFileBytes(pictures->target));
        state.ResumeTiming();
        dialog.CopyBtnClick();
    }
    // 200 files of 4,194,304 bytes make 838,860,800 bytes per iteration. All three benchmarks
    // report the same amount, so their throughputs compare directly.
    state.SetBytesProcessed(state.iterations() * FileCount * std::int64_t(FileBytes));
}

void BM_CopyFileTo(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        pictures->ClearTarget();
        state.ResumeTiming();
        for (int i = 0; i < FileCount; ++i) {
            const std::string& name = pictures->names[i];
            if (tavo::CopyFileTo(pictures->source + "/" + name, tavo::CopyTargetName(pictures->target, i + 1, name),
                    tavo::ExistingTarget::Keep))
                state.SkipWithError("copy failed");
        }
        const int folder = open(pictures->target.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (tavo::FlushFolder(folder))
            state.SkipWithError("flush failed");
        close(folder);
    }
    state.SetBytesProcessed(state.iterations() * FileCount * std::int64_t(FileBytes));
}

// The floor: coreutils cp copying the same files in one process, then the
// target's file system flushed once.
void BM_Cp(benchmark::State& state)
{
    std::vector<std::string> args { "cp", "--" };
    for (const std::string& name : pictures->names)
        args.push_back(pictures->source + "/" + name);
    args.push_back(pictures->target + "/");
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        pictures->ClearTarget();
        state.ResumeTiming();
        pid_t child = 0;
        int status = 0;
        if (posix_spawnp(&child, "cp", nullptr, nullptr, argv.data(), environ) != 0
            || waitpid(child, &status, 0) != child || status != 0 || !pictures->FlushTarget())
            state.SkipWithError("cp failed");
    }
    state.SetBytesProcessed(state.iterations() * FileCount * std::int64_t(FileBytes));
}

BENCHMARK(BM_Cp)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CopyFileTo)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CopyDialog)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Runs before the QApplication exists, as does the choice of platform above, which Qt reads
    // when the application is constructed.
    tavo::PrepareProcess();
    QApplication app(argc, argv);
    // Repetitions of the three interleaved, so a slow spell of the disk falls
    // on all of them alike.
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    char repetitions[] = "--benchmark_repetitions=8";
    // Placed right after the program's name, so the same flags given on the command line are
    // parsed later and win. By default each benchmark makes 8 repetitions of 3 iterations, 24 full
    // copies.
    args.insert(args.begin() + 1, { interleave, repetitions });
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    // Made after the flags are parsed, so a run that ends there, as with --help, writes no
    // pictures. It lives until main returns, which keeps the global pointer valid throughout the
    // benchmarks.
    Pictures made;
    pictures = &made;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
