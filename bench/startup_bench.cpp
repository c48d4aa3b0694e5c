// Time from starting a process until it reports "ready": the program's start
// beside the web engine's own, measured in the same run.
//   build/bench/startup_bench  (ProgramBesideBareEngine: the two in pairs)
#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

double SecondsUntilReady(const char* program, const char* argument)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        throw std::runtime_error("pipe");
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        execl(program, program, argument, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeFds[1]);
    std::string output;
    char buffer[64];
    ssize_t n = 0;
    while (output.find("ready") == std::string::npos && (n = read(pipeFds[0], buffer, sizeof buffer)) > 0)
        output.append(buffer, static_cast<std::size_t>(n));
    const auto ready = std::chrono::steady_clock::now();
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (output.find("ready") == std::string::npos)
        throw std::runtime_error(std::string(program) + " never became ready");
    return std::chrono::duration<double>(ready - start).count();
}

void Run(benchmark::State& state, const char* program, const char* argument = nullptr)
{
    for (auto _ : state)
        state.SetIterationTime(SecondsUntilReady(program, argument));
}

// The engine's own start: a bare web view until about:blank has loaded.
void BM_BareEngineStart(benchmark::State& state)
{
    Run(state, STARTUP_BARE_ENGINE);
}
// Until the main window is shown with its first document.
void BM_ProgramStart(benchmark::State& state)
{
    Run(state, STARTUP_APP);
}
// Until its first page (the start page) has loaded as well.
void BM_ProgramStartFirstPage(benchmark::State& state)
{
    Run(state, STARTUP_APP, "page");
}

// The program and the bare engine started in turn, a pair per repetition,
// so that the machine's drift falls on both alike; the order within a pair
// alternates. Time: the program's; ratio: the program's over the engine's.
void BM_ProgramBesideBareEngine(benchmark::State& state)
{
    static int pair = 0;
    for (auto _ : state) {
        double bare = 0;
        double program = 0;
        if (pair++ % 2 == 0) {
            bare = SecondsUntilReady(STARTUP_BARE_ENGINE, nullptr);
            program = SecondsUntilReady(STARTUP_APP, nullptr);
        } else {
            program = SecondsUntilReady(STARTUP_APP, nullptr);
            bare = SecondsUntilReady(STARTUP_BARE_ENGINE, nullptr);
        }
        state.SetIterationTime(program);
        state.counters["bare_engine_ms"] = bare * 1e3;
        state.counters["ratio"] = program / bare;
    }
}

#define STARTUP_BENCHMARK(name)                                                                                        \
    BENCHMARK(name)                                                                                                    \
        ->UseManualTime()                                                                                              \
        ->Unit(benchmark::kMillisecond)                                                                                \
        ->Iterations(1)                                                                                                \
        ->Repetitions(9)                                                                                               \
        ->ReportAggregatesOnly(true)
STARTUP_BENCHMARK(BM_BareEngineStart);
STARTUP_BENCHMARK(BM_ProgramStart);
STARTUP_BENCHMARK(BM_ProgramStartFirstPage);
STARTUP_BENCHMARK(BM_ProgramBesideBareEngine);

} // namespace

BENCHMARK_MAIN();
