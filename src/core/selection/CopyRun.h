#pragma once

#include "core/selection/CopyToFolder.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace tavo {

struct CopyJob {
    std::string source;
    std::string target;
    ExistingTarget existing = ExistingTarget::Keep;
};

// What a run tells, each on the run's own thread.
struct CopyRunEvents {
    // The bytes of job's file copied so far.
    std::function<void(std::size_t job, std::uint64_t copied)> progress;
    // The job is done: no failure, or what failed (operation_canceled when
    // the run was stopped before it was named, its copy removed).
    std::function<void(std::size_t job, std::error_code failure)> copied;
    // The folder and its file system are flushed, after the last job or the
    // one a cancel stopped at: the failure of the flush, or none.
    std::function<void(std::error_code flush)> finished;
};

// Copies the jobs in order into the open folder on a thread of its own, so
// that the window answers while a file is written and flushed. A job is put
// in place only once the caller has taken the report of the one before
// (Acknowledge): a Cancel given while a report is shown stops the run there.
class CopyRun {
public:
    // folder: a descriptor of the target folder, open until the run ends.
    CopyRun(int folder, std::vector<CopyJob> jobs, CopyRunEvents events);
    // Cancels and waits for the thread: the file being copied is removed.
    ~CopyRun();
    CopyRun(const CopyRun&) = delete;
    CopyRun& operator=(const CopyRun&) = delete;

    void Cancel();
    void Acknowledge();

private:
    void Run();
    // Until the caller has taken job's report, or the run is cancelled.
    void WaitForReport(std::size_t job);

    const int folder_;
    const std::vector<CopyJob> jobs_;
    const CopyRunEvents events_;
    std::atomic<bool> cancel_ { false };
    std::mutex mutex_;
    std::condition_variable taken_;
    std::size_t acknowledged_ = 0;
    std::thread thread_;
};

} // namespace tavo
