/*
 * Runs real copies on CopyRun's own thread and checks what it reports and what it leaves in the
 * target folder. Reports collects the callbacks under a mutex; a test waits for a number of copy
 * reports, then acknowledges or cancels. The run lives in an inner block that ends before the
 * checks, because they read the collected reports without the lock.
 */
#include "core/selection/CopyRun.h"
#include "support/TestFiles.h"

#include <condition_variable>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <mutex>
#include <unistd.h>

namespace tavo {
namespace {

using test::FolderNames;
using test::ReadFile;

// The run's reports as they come, on its thread.
struct Reports {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::pair<std::size_t, std::error_code>> copied;
    bool finished = false;
    std::error_code flush;

    // The callbacks hold this object's address, so declare Reports before the run that uses them.
    CopyRunEvents Events()
    {
        CopyRunEvents events;
        events.copied = [this](std::size_t job, std::error_code failure) {
            const std::lock_guard<std::mutex> lock(mutex);
            copied.emplace_back(job, failure);
            changed.notify_all();
        };
        events.finished = [this](std::error_code failure) {
            const std::lock_guard<std::mutex> lock(mutex);
            finished = true;
            flush = failure;
            changed.notify_all();
        };
        return events;
    }
    void WaitFor(std::size_t count)
    {
        // Reports that came before the call count too. Only copied is tested, so count must be a
        // number the run will reach: a finish alone does not end the wait.
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return copied.size() >= count; });
    }
};

class CopyRunTest : public ::testing::Test {
protected:
    std::vector<CopyJob> Jobs(int count)
    {
        std::vector<CopyJob> jobs;
        for (int i = 1; i <= count; ++i) {
            const std::string name = std::to_string(i) + ".jpg";
            // File 2 is 200000 bytes of 'c': size and letter both differ per file, so mixed-up
            // copies would show.
            temp.WriteFile("from/" + name, std::string(100000 * i, char('a' + i)));
            jobs.push_back({ from + "/" + name, CopyTargetName(to, i, name), ExistingTarget::Keep });
        }
        return jobs;
    }

    // Members are built in this order: the folders need temp, and the descriptor needs the path in
    // to.
    test::TempFolder temp;
    std::string from = temp.MakeFolder("from");
    std::string to = temp.MakeFolder("to");
    int folder = open(to.c_str(), O_RDONLY | O_DIRECTORY);
    ~CopyRunTest() override { close(folder); }
};

TEST_F(CopyRunTest, CopiesInOrderAndFlushesOnceAtTheEnd)
{
    Reports reports;
    std::vector<CopyJob> jobs = Jobs(3);
    // The missing source becomes job 1, so 2.jpg and 3.jpg are jobs 2 and 3.
    jobs.insert(jobs.begin() + 1, { from + "/gone.jpg", to + "/0009_gone.jpg", ExistingTarget::Keep });
    {
        CopyRun run(folder, jobs, reports.Events());
        for (std::size_t i = 1; i <= jobs.size(); ++i) {
            reports.WaitFor(i);
            // A failed job is acknowledged just like a copied one.
            run.Acknowledge();
        }
    }
    ASSERT_EQ(reports.copied.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(reports.copied[i].first, i);
    EXPECT_EQ(reports.copied[1].second, std::make_error_code(std::errc::no_such_file_or_directory));
    EXPECT_FALSE(reports.copied[0].second || reports.copied[2].second || reports.copied[3].second);
    EXPECT_TRUE(reports.finished);
    EXPECT_FALSE(reports.flush);
    EXPECT_EQ(FolderNames(to), (std::set<std::string> { "0001_1.jpg", "0002_2.jpg", "0003_3.jpg" }));
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(ReadFile(CopyTargetName(to, i, std::to_string(i) + ".jpg")),
            ReadFile(from + "/" + std::to_string(i) + ".jpg"));
}

// The next copy may be written while a report is shown, but it gets its
// name only once that report is taken: a cancel then drops it.
TEST_F(CopyRunTest, ACancelWhileAReportIsShownKeepsOnlyWhatWasReported)
{
    Reports reports;
    {
        CopyRun run(folder, Jobs(3), reports.Events());
        reports.WaitFor(1);
        EXPECT_FALSE(PathTaken(to + "/0002_2.jpg")) << "named before the first report was taken";
        run.Cancel();
    }
    EXPECT_TRUE(reports.finished);
    EXPECT_EQ(FolderNames(to), (std::set<std::string> { "0001_1.jpg" })) << "nor a temporary file";
    // Each later one it had begun is reported as stopped.
    ASSERT_GE(reports.copied.size(), 1u);
    EXPECT_FALSE(reports.copied[0].second);
    // How many follow depends on how far the run had got, so the count is left open.
    for (std::size_t i = 1; i < reports.copied.size(); ++i) {
        EXPECT_EQ(reports.copied[i].first, i);
        EXPECT_EQ(reports.copied[i].second, std::make_error_code(std::errc::operation_canceled));
    }
}

} // namespace
} // namespace tavo
