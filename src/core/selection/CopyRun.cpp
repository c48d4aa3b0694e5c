#include "core/selection/CopyRun.h"

#include <utility>

namespace tavo {

CopyRun::CopyRun(int folder, std::vector<CopyJob> jobs, CopyRunEvents events)
    : folder_(folder)
    , jobs_(std::move(jobs))
    , events_(std::move(events))
    , thread_([this] { Run(); })
{
}

CopyRun::~CopyRun()
{
    Cancel();
    thread_.join();
}

void CopyRun::Cancel()
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        cancel_ = true;
    }
    taken_.notify_all();
}

void CopyRun::Acknowledge()
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        ++acknowledged_;
    }
    taken_.notify_all();
}

void CopyRun::Run()
{
    for (std::size_t job = 0; job < jobs_.size() && !cancel_; ++job) {
        CopyControl control;
        control.cancel = &cancel_;
        if (events_.progress)
            control.progress = [this, job](std::uint64_t copied) { events_.progress(job, copied); };
        const std::error_code failure = CopyFileTo(jobs_[job].source, jobs_[job].target, jobs_[job].existing, control);
        if (events_.copied)
            events_.copied(job, failure);
        std::unique_lock<std::mutex> lock(mutex_);
        taken_.wait(lock, [&] { return cancel_ || acknowledged_ > job; });
    }
    // The copies made so far are flushed also after a cancel: they stay.
    const std::error_code flush = FlushFolder(folder_);
    if (events_.finished)
        events_.finished(flush);
}

} // namespace tavo
