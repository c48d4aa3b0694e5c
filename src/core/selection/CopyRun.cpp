#include "core/selection/CopyRun.h"

#include <deque>
#include <future>
#include <memory>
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

void CopyRun::WaitForReport(std::size_t job)
{
    std::unique_lock<std::mutex> lock(mutex_);
    taken_.wait(lock, [&] { return cancel_ || acknowledged_ > job; });
}

void CopyRun::Run()
{
    // Copies are flushed (each on a thread of the moment) while the next ones
    // are written, a few at once, so that the file system commits their
    // flushes together: a flush per copy then costs about what one flush at
    // the end would. A copy is named, and reported, once it is flushed and
    // the one before it was reported; a cancel before that drops it.
    constexpr std::size_t InFlight = 8;
    struct Flushing {
        std::size_t job;
        std::unique_ptr<TemporaryCopy> copy;
        // Declared last, so it is waited for before the copy goes.
        std::future<std::error_code> flushed;
    };
    std::deque<Flushing> flushing;
    const auto finishFirst = [&] {
        Flushing& first = flushing.front();
        std::error_code failure = first.flushed.get();
        if (cancel_)
            failure = std::make_error_code(std::errc::operation_canceled);
        else if (!failure)
            failure = first.copy->PutInPlace();
        if (events_.copied)
            events_.copied(first.job, failure);
        WaitForReport(first.job);
        flushing.pop_front();
    };
    for (std::size_t job = 0; job < jobs_.size() && !cancel_; ++job) {
        CopyControl control;
        control.cancel = &cancel_;
        if (events_.progress)
            control.progress = [this, job](std::uint64_t copied) { events_.progress(job, copied); };
        auto copy = std::make_unique<TemporaryCopy>();
        const std::error_code failure = copy->Write(jobs_[job].source, jobs_[job].target, jobs_[job].existing, control);
        if (failure || cancel_) {
            // Its report comes after those of the copies before it.
            while (!flushing.empty())
                finishFirst();
            if (events_.copied)
                events_.copied(job, failure ? failure : std::make_error_code(std::errc::operation_canceled));
            WaitForReport(job);
            continue;
        }
        TemporaryCopy* written = copy.get();
        flushing.push_back(
            { job, std::move(copy), std::async(std::launch::async, [written] { return written->Flush(); }) });
        if (flushing.size() >= InFlight)
            finishFirst();
    }
    while (!flushing.empty())
        finishFirst();
    // The copies made so far are flushed also after a cancel: they stay.
    const std::error_code flush = FlushFolder(folder_);
    if (events_.finished)
        events_.finished(flush);
}

} // namespace tavo
