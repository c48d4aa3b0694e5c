#include "support/TestFiles.h"
#include "support/TestJpeg.h"
#include "support/Wait.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <array>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <poll.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tavo {
namespace {

// The program itself, run as a process from a copy in a folder of the test's
// own (its settings file is looked for beside it), its arguments passed as
// bytes. Runs in its own process group, which is ended with it.
class Program {
public:
    Program(const std::string& folder, const std::vector<std::string>& arguments, bool withDisplay,
        const std::vector<std::string>& moreEnvironment = {})
    {
        const std::string executable = folder + "/TAVOPhoto";
        if (!QFile::exists(QString::fromStdString(executable)))
            QFile::copy(TAVO_EXECUTABLE, QString::fromStdString(executable));
        // Without the display variables; with the headless platform when one
        // is wanted, and in place of what moreEnvironment sets.
        std::vector<std::string> environment;
        std::vector<std::string> names = { "DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM=" };
        for (const std::string& entry : moreEnvironment)
            names.push_back(entry.substr(0, entry.find('=') + 1));
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string text = *entry;
            if (std::none_of(
                    names.begin(), names.end(), [&](const std::string& name) { return text.rfind(name, 0) == 0; }))
                environment.push_back(text);
        }
        if (withDisplay)
            environment.push_back("QT_QPA_PLATFORM=offscreen");
        environment.insert(environment.end(), moreEnvironment.begin(), moreEnvironment.end());
        std::vector<std::string> argv { executable };
        argv.insert(argv.end(), arguments.begin(), arguments.end());

        int out[2], err[2];
        if (pipe(out) != 0 || pipe(err) != 0)
            throw std::runtime_error("no pipe");
        pid_ = fork();
        if (pid_ == 0) {
            setpgid(0, 0);
            dup2(out[1], STDOUT_FILENO);
            dup2(err[1], STDERR_FILENO);
            for (int fd : { out[0], out[1], err[0], err[1] })
                close(fd);
            if (chdir(folder.c_str()) != 0)
                _exit(127);
            std::vector<char*> args, env;
            for (std::string& a : argv)
                args.push_back(a.data());
            args.push_back(nullptr);
            for (std::string& e : environment)
                env.push_back(e.data());
            env.push_back(nullptr);
            execve(executable.c_str(), args.data(), env.data());
            _exit(127);
        }
        setpgid(pid_, pid_);
        close(out[1]);
        close(err[1]);
        fds_ = { out[0], err[0] };
    }

    ~Program()
    {
        if (pid_ > 0) {
            kill(-pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        for (int fd : fds_)
            if (fd >= 0)
                close(fd);
    }

    // Reads its output until the standard error holds text, or until both
    // streams end or timeoutMs passes. True when the text came.
    bool ReadUntil(const std::string& text, int timeoutMs = 120000)
    {
        while (text.empty() || err.find(text) == std::string::npos) {
            std::array<pollfd, 2> polled {};
            int open = 0;
            for (int i = 0; i < 2; ++i) {
                polled[i] = { fds_[i], POLLIN, 0 };
                open += fds_[i] >= 0;
            }
            if (open == 0 || poll(polled.data(), polled.size(), timeoutMs) <= 0)
                return !text.empty() && err.find(text) != std::string::npos;
            for (int i = 0; i < 2; ++i) {
                if (fds_[i] < 0 || polled[i].revents == 0)
                    continue;
                char buffer[4096];
                const ssize_t size = read(fds_[i], buffer, sizeof buffer);
                if (size <= 0) {
                    close(fds_[i]);
                    fds_[i] = -1;
                } else {
                    (i == 0 ? out : err).append(buffer, static_cast<std::size_t>(size));
                }
            }
        }
        return true;
    }

    // Reads everything and returns the exit status (-1 when it did not exit
    // by itself).
    int Finish()
    {
        ReadUntil("");
        int status = 0;
        if (waitpid(pid_, &status, 0) != pid_)
            return -1;
        pid_ = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Whether a process of its group runs with this argument.
    bool RunsProcessWith(const std::string& argument) const
    {
        const QDir proc(QStringLiteral("/proc"));
        for (const QString& entry : proc.entryList(QDir::Dirs)) {
            bool isPid = false;
            entry.toInt(&isPid);
            if (!isPid || getpgid(entry.toInt()) != pid_)
                continue;
            QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(entry));
            if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().split('\0').contains(argument.c_str()))
                return true;
        }
        return false;
    }

    pid_t Pid() const { return pid_; }

    std::string out;
    std::string err;

private:
    pid_t pid_ = 0;
    std::array<int, 2> fds_ { -1, -1 };
};

// An X server of the test's own on a free display, as a desktop gives one:
// the headless platform has no OpenGL, and the engine warns of that.
class VirtualDisplay {
public:
    VirtualDisplay()
    {
        int number[2];
        if (pipe(number) != 0)
            throw std::runtime_error("no pipe");
        pid_ = fork();
        if (pid_ == 0) {
            close(number[0]);
            const int devNull = open("/dev/null", O_WRONLY);
            dup2(devNull, STDOUT_FILENO);
            dup2(devNull, STDERR_FILENO);
            const std::string fd = std::to_string(number[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                static_cast<char*>(nullptr));
            _exit(127);
        }
        close(number[1]);
        // The server writes its display number once it takes connections,
        // then a line end, and dies if the pipe is gone before that.
        std::string text;
        char byte = 0;
        while (text.find('\n') == std::string::npos && read(number[0], &byte, 1) == 1)
            text += byte;
        close(number[0]);
        if (text.find('\n') != std::string::npos)
            display_ = ":" + text.substr(0, text.find('\n'));
    }

    ~VirtualDisplay()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }

    // ":N", or empty when the server did not start.
    const std::string& Name() const { return display_; }

private:
    pid_t pid_ = 0;
    std::string display_;
};

class CommandLineProcessTest : public ::testing::Test {
protected:
    test::TempFolder temp;
};

TEST_F(CommandLineProcessTest, AnswersWithoutStartingTheWindow)
{
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string out; // the start of the standard output
        std::string err; // text the standard error holds
    };
    const std::string usage = "Usage: TAVOPhoto [options] [PATH]";
    const std::string version = "TAVOPhoto " TAVO_TEST_VERSION "\n";
    const std::string noDisplay = "TAVOPhoto: no display";
    const Case cases[] = {
        { { "--help" }, 0, usage, "" },
        { { "-h" }, 0, usage, "" },
        { { "--version" }, 0, version, "" },
        { { "-v", "/some/folder" }, 0, version, "" },
        { { "--no-such-option" }, 2, "", "no-such-option" },
        { { "-q", "/tmp" }, 2, "", usage },
        { {}, 1, "", noDisplay },
        { { temp.Path() }, 1, "", noDisplay },
        { { "/nowhere", "/else" }, 1, "", noDisplay },
    };
    for (const Case& c : cases) {
        // No display: these answers must not need one.
        Program program(temp.Path(), c.arguments, false);
        const std::string label = c.arguments.empty() ? "(none)" : c.arguments.front();
        EXPECT_EQ(program.Finish(), c.status) << label << "\n" << program.err;
        EXPECT_EQ(program.out.substr(0, c.out.size()), c.out) << label;
        if (c.out.empty()) {
            EXPECT_EQ(program.out, "") << label;
        }
        if (c.err.empty()) {
            EXPECT_EQ(program.err, "") << label;
        } else {
            EXPECT_NE(program.err.find(c.err), std::string::npos) << label << "\n" << program.err;
        }
        if (c.status == 1) {
            // One line, saying how to start it anyway.
            EXPECT_EQ(std::count(program.err.begin(), program.err.end(), '\n'), 1) << program.err;
            EXPECT_NE(program.err.find("xvfb-run"), std::string::npos);
        }
    }
    EXPECT_EQ(test::FolderNames(temp.Path()), std::set<std::string> { "TAVOPhoto" });
}

// The answers before the window follow the locale as the window does, with
// no application object and no display.
TEST_F(CommandLineProcessTest, AnswersInTheLanguageOfTheLocale)
{
    const std::string chineseUsage = "用法：TAVOPhoto [選項] [PATH]\n"
                                     "TAVO Photo Viewer：以縮圖瀏覽資料夾裡的照片。\n";
    const std::string englishUsage = "Usage: TAVOPhoto [options] [PATH]\n"
                                     "TAVO Photo Viewer: browse a folder's pictures as thumbnails.\n";
    const std::string chineseNoDisplay
        = "TAVOPhoto: 沒有顯示環境（DISPLAY、WAYLAND_DISPLAY 與 QT_QPA_PLATFORM 都未設定）；"
          "可以在虛擬的顯示環境啟動：xvfb-run -a TAVOPhoto [PATH]\n";
    const std::string englishNoDisplay
        = "TAVOPhoto: no display (DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM are unset); "
          "start it on a virtual display with: xvfb-run -a TAVOPhoto [PATH]\n";
    const struct {
        std::vector<std::string> environment;
        std::string usage; // the start of --help's answer
        std::string noDisplay; // the whole answer without a display
    } cases[] = {
        { { "LC_ALL=zh_TW.UTF-8" }, chineseUsage, chineseNoDisplay },
        { { "LANG=zh_CN.UTF-8" }, chineseUsage, chineseNoDisplay },
        { { "LANG=en_US.UTF-8" }, englishUsage, englishNoDisplay },
        { { "LC_ALL=fr_FR.UTF-8" }, englishUsage, englishNoDisplay },
        { { "LC_ALL=zh_TW.UTF-8", "LANGUAGE=en" }, englishUsage, englishNoDisplay },
        { { "LC_ALL=C.UTF-8", "LANGUAGE=zh_TW" }, englishUsage, englishNoDisplay },
    };
    for (const auto& c : cases) {
        // The rest of the locale's variables unset.
        std::vector<std::string> environment = c.environment;
        for (const std::string name : { "LC_ALL=", "LANGUAGE=", "LC_MESSAGES=", "LANG=" }) {
            if (std::none_of(environment.begin(), environment.end(),
                    [&](const std::string& entry) { return entry.rfind(name, 0) == 0; }))
                environment.push_back(name);
        }
        const std::string label = c.environment.front() + " " + c.environment.back();
        Program help(temp.Path(), { "--help" }, false, environment);
        EXPECT_EQ(help.Finish(), 0) << label;
        EXPECT_EQ(help.out.substr(0, c.usage.size()), c.usage) << label;
        EXPECT_EQ(help.err, "") << label;
        Program start(temp.Path(), { temp.Path() }, false, environment);
        EXPECT_EQ(start.Finish(), 1) << label;
        EXPECT_EQ(start.err, c.noDisplay) << label;
        EXPECT_EQ(start.out, "") << label;
    }
}

TEST_F(CommandLineProcessTest, APathThatCannotBeOpenedIsNamedOnStandardError)
{
    const std::string missing = temp.Path() + "/no such 'folder' \xB7\xD3\xff";
    const std::string notes = temp.WriteFile("notes.txt", "text");
    const std::vector<std::string> cases[] = {
        { missing },
        { "--", "-" + missing.substr(1) },
        { "file:///no/such%20place%FF", "/ignored" },
        { notes },
    };
    for (const std::vector<std::string>& arguments : cases) {
        Program program(temp.Path(), arguments, true);
        const std::string& path = arguments.back() == "/ignored" ? arguments.front() : arguments.back();
        const std::string line = "TAVOPhoto: 無法開啟「" + path + "」：";
        EXPECT_TRUE(program.ReadUntil(line)) << path << "\n" << program.err;
    }
    // Only the first path is opened; the warning names the rest.
    Program two(temp.Path(), { missing, notes }, true);
    EXPECT_TRUE(two.ReadUntil("ignored: '" + notes + "'")) << two.err;
    // Nothing is written beside the program: the settings file is only read.
    EXPECT_EQ(test::FolderNames(temp.Path()), (std::set<std::string> { "TAVOPhoto", "notes.txt" }));
}

// The soft limit on open descriptors of a running process, from /proc.
rlim_t SoftDescriptorLimitOf(pid_t pid)
{
    std::ifstream limits("/proc/" + std::to_string(pid) + "/limits");
    std::string line;
    while (std::getline(limits, line)) {
        if (line.rfind("Max open files", 0) == 0) {
            std::istringstream numbers(line.substr(std::strlen("Max open files")));
            rlim_t soft = 0;
            numbers >> soft;
            return soft;
        }
    }
    return 0;
}

// A FIFO as the settings file held the start before any window until
// someone wrote into it; a folder is no settings file either. Each counts as
// missing, said once, and the start goes on. It is started as under
// `ulimit -n 256`, and raises its soft descriptor limit to the hard one.
TEST_F(CommandLineProcessTest, ASettingsFileThatIsNoRegularFileIsMissingAndTheStartGoesOn)
{
    const std::string folder = temp.MakeFolder("pictures");
    test::WriteJpeg(folder + "/a.jpg", 40, 30);
    const std::string settings = temp.Path() + "/TAVOPhoto.ini";
    struct rlimit kept { };
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &kept), 0);
    ASSERT_GT(kept.rlim_max, 256u);
    for (const bool fifo : { true, false }) {
        ASSERT_EQ(fifo ? mkfifo(settings.c_str(), 0644) : mkdir(settings.c_str(), 0755), 0);
        const struct rlimit low {
            256, kept.rlim_max
        };
        ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
        Program program(temp.Path(), { folder }, true, { "LANG=C", "LC_ALL=C", "LANGUAGE=" });
        ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &kept), 0);
        // Started: the folder's page has a render process.
        const bool started = test::WaitFor([&] { return program.RunsProcessWith("--type=renderer"); }, 120000);
        EXPECT_EQ(SoftDescriptorLimitOf(program.Pid()), kept.rlim_max) << "fifo " << fifo;
        program.ReadUntil("", 1000);
        ASSERT_TRUE(started) << "fifo " << fifo << ": no render process; standard error:\n" << program.err;
        const std::string line = "TAVOPhoto: " + settings + " is not a regular file; it is read as missing\n";
        const std::size_t first = program.err.find(line);
        EXPECT_NE(first, std::string::npos) << program.err;
        EXPECT_EQ(program.err.find(line, first + 1), std::string::npos) << "said more than once:\n" << program.err;
        ASSERT_EQ(fifo ? unlink(settings.c_str()) : rmdir(settings.c_str()), 0);
    }
}

TEST_F(CommandLineProcessTest, ANormalStartPrintsNothingButWarningsStillDo)
{
    const std::string folder = temp.MakeFolder("pictures");
    test::WriteJpeg(folder + "/a.jpg", 40, 30);
    test::WriteJpeg(folder + "/b.jpg", 30, 40);
    temp.WriteFile("TAVOPhoto.ini", "[General]\nDefault_Path=" + folder + "\n");
    struct Case {
        std::vector<std::string> environment;
        std::string err; // empty: nothing at all on either stream
    };
    // As a desktop session has them.
    const VirtualDisplay display;
    ASSERT_FALSE(display.Name().empty());
    const std::string runtime = temp.MakeFolder("run");
    ASSERT_EQ(chmod(runtime.c_str(), 0700), 0);
    const std::vector<std::string> desktop = { "DISPLAY=" + display.Name(), "XDG_RUNTIME_DIR=" + runtime };
    std::vector<std::string> styled = desktop;
    styled.push_back("QT_STYLE_OVERRIDE=no-such-style");
    const Case cases[] = {
        { desktop, "" },
        // A warning of Qt's own still shows.
        { styled, "invalid style override 'no-such-style'" },
    };
    for (const Case& c : cases) {
        Program program(temp.Path(), {}, false, c.environment);
        // Started: the page of the start folder has a render process. The
        // engine's notes come before it; whatever follows within a few
        // quiet seconds of it counts too.
        if (!test::WaitFor([&] { return program.RunsProcessWith("--type=renderer"); }, 120000)) {
            program.ReadUntil("", 1000);
            FAIL() << (c.err.empty() ? "plain" : c.err) << ": no render process; standard error:\n"
                   << program.err << "\nstandard output:\n"
                   << program.out;
        }
        program.ReadUntil("", 3000);
        if (c.err.empty()) {
            EXPECT_EQ(program.err, "");
        } else {
            EXPECT_NE(program.err.find(c.err), std::string::npos) << program.err;
        }
        EXPECT_EQ(program.out, "");
    }
}

} // namespace
} // namespace tavo
