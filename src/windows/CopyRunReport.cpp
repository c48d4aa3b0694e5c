#include "windows/CopyRunReport.h"

#include "core/base/FileText.h"
#include "core/base/SizeText.h"
#include "core/base/Translation.h"

#include <QMetaObject>
#include <utility>

namespace tavo {

CopyRunReport::CopyRunReport(QProgressBar& bar, QPlainTextEdit& log, std::vector<PlannedCopy> copies)
    : bar_(bar)
    , log_(log)
    , copies_(std::move(copies))
    , made_(copies_.size(), false)
{
    for (const PlannedCopy& copy : copies_)
        bytesTotal_ += copy.bytes;
    bar_.setTextVisible(true);
    ShowCounts();
}

CopyRunEvents CopyRunReport::Events()
{
    // Called on the run's thread: each posts its values to this object, and
    // a post that comes after this object is gone is dropped.
    CopyRunEvents events;
    events.progress = [report = this](std::size_t job, std::uint64_t copied) {
        QMetaObject::invokeMethod(
            report, [report, job, copied] { report->Progress(job, copied); }, Qt::QueuedConnection);
    };
    events.copied = [report = this](std::size_t job, std::error_code failure) {
        QMetaObject::invokeMethod(
            report, [report, job, failure] { report->Done(job, failure); }, Qt::QueuedConnection);
    };
    events.finished = [report = this](std::error_code failure) {
        QMetaObject::invokeMethod(
            report, [report, failure] { report->Flushed(failure); }, Qt::QueuedConnection);
    };
    return events;
}

void CopyRunReport::Progress(std::size_t job, std::uint64_t copied)
{
    if (job != done_)
        return;
    current_ = copied;
    ShowCounts();
}

void CopyRunReport::Done(std::size_t job, std::error_code failure)
{
    // Stopped before it was named: not copied, and no failure.
    if (failure != std::errc::operation_canceled) {
        const PlannedCopy& copy = copies_[job];
        done_ = job + 1;
        current_ = 0;
        bytesDone_ += copy.bytes;
        if (failure) {
            AddFailure(failure.message(), copy.source);
        } else {
            made_[job] = true;
            ++copied_;
            if (!copy.renamedAs.empty())
                log_.appendPlainText(DisplayText(FillIn(tr("%1 copied as %2"), { copy.source, copy.renamedAs })));
        }
        ShowCounts();
        bar_.setValue(copy.row);
        // Painted now: the run names the next copy once this report is taken.
        bar_.repaint();
    }
    if (run_)
        run_->Acknowledge();
}

void CopyRunReport::AddFailure(const std::string& reason, const std::string& source)
{
    log_.appendPlainText(DisplayText(CopyFailureEntry(reason, source)));
    ++failures_;
}

void CopyRunReport::Flushed(std::error_code failure)
{
    // The file system could not confirm what it was given: none of this
    // run's copies is known to be on the device.
    if (failure) {
        for (std::size_t job = 0; job < copies_.size(); ++job) {
            if (!made_[job])
                continue;
            AddFailure(failure.message(), copies_[job].source);
            --copied_;
        }
    }
    finished_ = true;
    emit Finished();
}

void CopyRunReport::ShowCounts()
{
    bar_.setFormat(DisplayText(FillIn(tr("%1 / %2 個檔案，%3 / %4"),
        { std::to_string(done_), std::to_string(copies_.size()),
            MegabytesText(static_cast<double>(bytesDone_ + current_)),
            MegabytesText(static_cast<double>(bytesTotal_)) })));
}

} // namespace tavo
