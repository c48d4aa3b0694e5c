#include "core/processes/ChildReaper.h"

#include "support/Wait.h"

#include <fstream>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tavo {
namespace {

// A child of ours that waits on a pipe, with marker in its command line.
class Child {
public:
    explicit Child(const char* marker)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(fds[0], 0);
            close(fds[1]);
            execl("/bin/sh", "sh", "-c", "read line", marker, static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[0]);
        input_ = fds[1];
    }
    ~Child()
    {
        close(input_);
        // Only a child of ours that still runs: an ended one may have been
        // collected, and its number given to another process.
        if (pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    pid_t Pid() const { return pid_; }
    void Kill() const { kill(pid_, SIGKILL); }

    bool Ended() const
    {
        std::ifstream file("/proc/" + std::to_string(pid_) + "/stat");
        const std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        const std::size_t close = stat.rfind(')');
        return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'Z';
    }

private:
    pid_t pid_ = -1;
    int input_ = -1;
};

TEST(ChildReaperTest, CollectsOnlyTheListedChildrenThatEnded)
{
    Child listed("tavo-reaper-listed");
    Child other("tavo-reaper-other");
    ASSERT_GT(listed.Pid(), 0);
    ASSERT_GT(other.Pid(), 0);
    // Its command line is there once the child has started the shell.
    std::vector<pid_t> children;
    ASSERT_TRUE(test::WaitFor([&] {
        children = ChildrenWithArgument("tavo-reaper-listed");
        return !children.empty();
    }));
    EXPECT_EQ(children, std::vector<pid_t> { listed.Pid() });

    ReapEndedChildren(children);
    EXPECT_EQ(children, std::vector<pid_t> { listed.Pid() }) << "a running child is left alone";
    EXPECT_EQ(waitpid(listed.Pid(), nullptr, WNOHANG), 0);

    listed.Kill();
    other.Kill();
    ASSERT_TRUE(test::WaitFor([&] { return listed.Ended() && other.Ended(); }));
    ReapEndedChildren(children);
    EXPECT_TRUE(children.empty());
    EXPECT_EQ(waitpid(listed.Pid(), nullptr, WNOHANG), -1) << "no zombie left";

    // The other child's status is still there for whoever waits for it.
    int status = 0;
    ASSERT_EQ(waitpid(other.Pid(), &status, 0), other.Pid());
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
}

} // namespace
} // namespace tavo
