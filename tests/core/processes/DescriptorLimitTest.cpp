#include "core/processes/DescriptorLimit.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tavo {
namespace {

// In a child of its own, so the test program's limits stay as they are. The
// exit status says what the child saw: 0 when the soft limit was raised to
// the hard one and reported so.
int RaisedInChild(rlim_t soft, rlim_t hard)
{
    const pid_t child = fork();
    if (child == 0) {
        const struct rlimit low {
            soft, hard
        };
        if (setrlimit(RLIMIT_NOFILE, &low) != 0)
            _exit(2);
        const rlim_t reported = RaiseDescriptorLimit();
        struct rlimit now { };
        if (getrlimit(RLIMIT_NOFILE, &now) != 0)
            _exit(3);
        if (now.rlim_cur != hard || now.rlim_max != hard)
            _exit(4);
        _exit(reported == hard ? 0 : 5);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

TEST(DescriptorLimit, RaisesTheSoftLimitToTheHardOne)
{
    struct rlimit limit { };
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
    ASSERT_GT(limit.rlim_max, 256u) << "the test needs a hard limit above 256";
    // As under `ulimit -n 256`; a lowered hard limit too; and one already raised.
    const std::pair<rlim_t, rlim_t> cases[] = {
        { 256, limit.rlim_max },
        { 64, 512 },
        { limit.rlim_max, limit.rlim_max },
    };
    for (const auto& [soft, hard] : cases)
        EXPECT_EQ(RaisedInChild(soft, hard), 0) << soft << " of " << hard;
}

} // namespace
} // namespace tavo
