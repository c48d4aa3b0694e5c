// The program beside the desktop, as whole processes on a virtual display
// (Xvfb): the first visit of a folder of real photos, from the program's
// start until every thumbnail is shown (desktop_app), beside gThumb
// (`gthumb FOLDER`) from its start until it has written a thumbnail of every
// photo into its cache. The two alternate, each run with a new, empty home
// and cache; the ratio quoted is the median of the rounds' ratios, beside
// that of the CPU each used until then (all its processes).
// The photos are Debian's wallpapers, fetched once (not installed):
//   bench/fetch-wallpaper-photos /tmp/wallpaper-photos
//   build/bench/desktop_bench --photos=/tmp/wallpaper-photos
// Without gthumb, Xvfb or the photos, the benchmark is skipped and says why.
#include "core/files/PictureName.h"

#include "BenchFolder.h"
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

std::string photos;
constexpr int Rounds = 7;
constexpr auto GiveUpAfter = std::chrono::seconds(120);

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::optional<std::string> OnPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    std::size_t begin = 0;
    while (begin <= folders.size()) {
        const std::size_t end = std::min(folders.find(':', begin), folders.size());
        const std::string candidate = folders.substr(begin, end - begin) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
        begin = end + 1;
    }
    return std::nullopt;
}

// The names of a folder's regular files.
std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), &closedir);
    if (!dir)
        return names;
    while (const dirent* entry = readdir(dir.get())) {
        struct stat info { };
        if (fstatat(dirfd(dir.get()), entry->d_name, &info, 0) == 0 && S_ISREG(info.st_mode))
            names.emplace_back(entry->d_name);
    }
    return names;
}

// A started process, in a process group of its own, ended (the whole group)
// when this goes.
class Child {
public:
    // argv[0] is the program's path; environment: this process's, with
    // overrides ("NAME=value") put first. outputFd, when not -1, becomes the
    // child's standard output; every other output goes to /dev/null.
    Child(const std::vector<std::string>& argv, const std::vector<std::string>& overrides, int outputFd = -1)
    {
        std::vector<std::string> environment = overrides;
        for (char** entry = environ; *entry; ++entry) {
            const std::string text = *entry;
            const std::string name = text.substr(0, text.find('=') + 1);
            if (std::none_of(overrides.begin(), overrides.end(),
                    [&](const std::string& given) { return given.rfind(name, 0) == 0; }))
                environment.push_back(text);
        }
        std::vector<char*> args;
        for (const std::string& arg : argv)
            args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        std::vector<char*> env;
        for (const std::string& entry : environment)
            env.push_back(const_cast<char*>(entry.c_str()));
        env.push_back(nullptr);
        pid_ = fork();
        if (pid_ < 0)
            throw std::runtime_error("fork");
        if (pid_ == 0) {
            setpgid(0, 0);
            const int null = open("/dev/null", O_RDWR);
            dup2(null, STDIN_FILENO);
            dup2(outputFd != -1 ? outputFd : null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
            execve(args[0], args.data(), env.data());
            _exit(127);
        }
        setpgid(pid_, pid_);
    }
    ~Child() { End(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t Pid() const { return pid_; }

    // Asks the group to end, then makes it, and waits for the child.
    void End()
    {
        if (pid_ <= 0)
            return;
        kill(-pid_, SIGTERM);
        int status = 0;
        for (int i = 0; i < 200 && waitpid(pid_, &status, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        kill(-pid_, SIGKILL);
        waitpid(pid_, &status, WNOHANG);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
};

// An X server of its own for the bench's processes, on a free display.
class VirtualDisplay {
public:
    explicit VirtualDisplay(const std::string& xvfb)
    {
        int fds[2];
        if (pipe(fds) != 0)
            throw std::runtime_error("pipe");
        server_ = std::make_unique<Child>(std::vector<std::string> { xvfb, "-displayfd", std::to_string(fds[1]),
                                              "-screen", "0", "1280x1024x24", "-nolisten", "tcp" },
            std::vector<std::string> {});
        close(fds[1]);
        char number[16] = {};
        const ssize_t got = read(fds[0], number, sizeof number - 1);
        close(fds[0]);
        if (got <= 0)
            throw std::runtime_error("Xvfb did not start");
        name_ = ":" + std::to_string(std::atoi(number));
    }
    const std::string& Name() const { return name_; }

private:
    std::unique_ptr<Child> server_;
    std::string name_;
};

// A new, empty home for one run: its cache and configuration in it.
struct FreshHome {
    tavo::test::TempFolder home;
    std::vector<std::string> Environment(const std::string& display) const
    {
        return { "HOME=" + home.Path(), "XDG_CACHE_HOME=" + home.Path() + "/.cache",
            "XDG_CONFIG_HOME=" + home.Path() + "/.config", "XDG_DATA_HOME=" + home.Path() + "/.local/share",
            "DISPLAY=" + display, "QT_QPA_PLATFORM=xcb" };
    }
};

// The CPU time a process group has used, in seconds: every process in it
// now, the threads of each included, remembered by process so that one that
// has ended still counts (the last look at it).
class GroupCpu {
public:
    explicit GroupCpu(pid_t group)
        : group_(group)
    {
    }
    void Look()
    {
        std::unique_ptr<DIR, int (*)(DIR*)> proc(opendir("/proc"), &closedir);
        while (const dirent* entry = readdir(proc.get())) {
            const pid_t pid = pid_t(std::atoi(entry->d_name));
            if (pid <= 0)
                continue;
            char path[64];
            std::snprintf(path, sizeof path, "/proc/%d/stat", int(pid));
            std::FILE* file = std::fopen(path, "r");
            if (!file)
                continue;
            char text[1024] = {};
            const std::size_t got = std::fread(text, 1, sizeof text - 1, file);
            std::fclose(file);
            const char* close = std::strrchr(text, ')');
            if (got == 0 || !close)
                continue;
            // After the name: state, ppid, pgrp, ... utime (14th), stime (15th).
            char state = 0;
            int parent = 0;
            int group = 0;
            unsigned long user = 0;
            unsigned long system = 0;
            if (std::sscanf(close + 2, "%c %d %d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &state, &parent, &group,
                    &user, &system)
                    == 5
                && group == group_)
                ticks_[pid] = user + system;
        }
    }
    double Seconds() const
    {
        unsigned long total = 0;
        for (const auto& [pid, ticks] : ticks_)
            total += ticks;
        return double(total) / double(sysconf(_SC_CLK_TCK));
    }

private:
    pid_t group_;
    std::map<pid_t, unsigned long> ticks_;
};

struct RunTimes {
    double seconds = 0; // 0 when the run gave up or failed
    double cpuSeconds = 0;
};

// Watches child until done() says so, looking at its CPU every 10 ms or so.
RunTimes Watch(const Child& child, Clock::time_point start, const std::function<bool(int waitMs)>& done)
{
    GroupCpu cpu(child.Pid());
    for (;;) {
        cpu.Look();
        if (done(10))
            break;
        int status = 0;
        if (SecondsSince(start) > double(GiveUpAfter.count()) || waitpid(child.Pid(), &status, WNOHANG) != 0)
            return {};
    }
    const double seconds = SecondsSince(start);
    cpu.Look();
    return { seconds, cpu.Seconds() };
}

// Our program on the folder: from its start until it reports every picture
// shown.
RunTimes OurRun(const std::string& display, int pictures)
{
    const FreshHome fresh;
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    const auto start = Clock::now();
    Child app({ DESKTOP_APP, photos, std::to_string(pictures) }, fresh.Environment(display), fds[1]);
    close(fds[1]);
    std::string output;
    const RunTimes times = Watch(app, start, [&](int waitMs) {
        pollfd ready { fds[0], POLLIN, 0 };
        char buffer[64];
        if (poll(&ready, 1, waitMs) > 0) {
            const ssize_t n = read(fds[0], buffer, sizeof buffer);
            if (n > 0)
                output.append(buffer, std::size_t(n));
        }
        return output.find("ready") != std::string::npos;
    });
    close(fds[0]);
    return times;
}

// The PNGs in the standard's size folders of a thumbnail cache (not fail/).
int CachedThumbnails(const std::string& cache)
{
    int count = 0;
    for (const char* size : { "normal", "large", "x-large", "xx-large" })
        for (const std::string& name : FilesIn(cache + "/thumbnails/" + size))
            count += name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0;
    return count;
}

// gThumb on the folder: from its start until its cache holds a thumbnail of
// every picture.
RunTimes GthumbRun(const std::string& gthumb, const std::string& display, int pictures)
{
    const FreshHome fresh;
    const auto start = Clock::now();
    Child viewer({ gthumb, photos }, fresh.Environment(display));
    return Watch(viewer, start, [&](int waitMs) {
        if (CachedThumbnails(fresh.home.Path() + "/.cache") >= pictures)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
        return false;
    });
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void BM_FirstVisitBesideGthumb(benchmark::State& state)
{
    const std::optional<std::string> gthumb = OnPath("gthumb");
    const std::optional<std::string> xvfb = OnPath("Xvfb");
    const std::vector<std::string> files = photos.empty() ? std::vector<std::string>() : FilesIn(photos);
    const auto notPicture = std::find_if_not(files.begin(), files.end(), tavo::IsPictureName);
    if (!gthumb || !xvfb) {
        state.SkipWithError("needs gthumb and Xvfb (apt-get install gthumb xvfb)");
        return;
    }
    if (files.empty() || notPicture != files.end()) {
        state.SkipWithError("needs --photos=FOLDER of JPEGs only (bench/fetch-wallpaper-photos FOLDER)");
        return;
    }
    const int pictures = int(files.size());
    const VirtualDisplay display(*xvfb);
    std::vector<double> ours;
    std::vector<double> theirs;
    std::vector<double> ratios;
    std::vector<double> cpuRatios;
    for (auto _ : state) {
        // Each round in the other order, so that neither always runs after
        // the same one.
        const bool oursFirst = ours.size() % 2 == 0;
        RunTimes our;
        RunTimes their;
        // gThumb now and then ends by itself before it is done: that run is
        // made again, once.
        const auto theirRun = [&] {
            const RunTimes run = GthumbRun(*gthumb, display.Name(), pictures);
            return run.seconds > 0 ? run : GthumbRun(*gthumb, display.Name(), pictures);
        };
        if (!oursFirst)
            their = theirRun();
        our = OurRun(display.Name(), pictures);
        if (oursFirst)
            their = theirRun();
        if (our.seconds == 0 || their.seconds == 0) {
            state.SkipWithError(
                our.seconds == 0 ? "our program did not show every thumbnail" : "gthumb did not finish");
            return;
        }
        state.SetIterationTime(our.seconds);
        ours.push_back(our.seconds);
        theirs.push_back(their.seconds);
        ratios.push_back(our.seconds / their.seconds);
        cpuRatios.push_back(our.cpuSeconds / their.cpuSeconds);
        std::fprintf(stderr, "round %zu: ours %.0f ms (%.0f CPU-ms), gthumb %.0f ms (%.0f CPU-ms)\n", ours.size(),
            our.seconds * 1e3, our.cpuSeconds * 1e3, their.seconds * 1e3, their.cpuSeconds * 1e3);
    }
    state.counters["photos"] = pictures;
    state.counters["ours_median_ms"] = Median(ours) * 1e3;
    state.counters["gthumb_median_ms"] = Median(theirs) * 1e3;
    state.counters["ratio_median"] = Median(ratios);
    state.counters["ratio_min"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["ratio_max"] = *std::max_element(ratios.begin(), ratios.end());
    // The CPU both used until done (every process of each): the machine's
    // other load hardly moves it.
    state.counters["cpu_ratio_median"] = Median(cpuRatios);
}

BENCHMARK(BM_FirstVisitBesideGthumb)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(Rounds);

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--photos=", 9) == 0)
            photos = argv[i] + 9;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
