#pragma once

#include "core/selection/CopyPlan.h"
#include "core/selection/CopyRun.h"

#include <QObject>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

namespace tavo {

// Shows a copy run in the copy dialog's bar and memo, on the window's thread:
// the run's events are posted to it and dropped once it is gone. The bar's
// position is the row number of the last picture done, its text the files
// and bytes; each failure and each name the target refused gets its entry.
class CopyRunReport : public QObject {
    Q_OBJECT

public:
    CopyRunReport(QProgressBar& bar, QPlainTextEdit& log, std::vector<PlannedCopy> copies);

    // The events to give the run; each job's report is acknowledged to it.
    CopyRunEvents Events();
    void Attach(CopyRun* run) { run_ = run; }
    // An entry for a picture that failed, counted among the failures.
    void AddFailure(const std::string& reason, const std::string& source);

    bool IsFinished() const { return finished_; }
    // Fewer pictures done than planned: the run was stopped.
    bool Cancelled() const { return done_ < copies_.size(); }
    int Copied() const { return copied_; }
    int Failures() const { return failures_; }

signals:
    void Finished();

private:
    void Progress(std::size_t job, std::uint64_t copied);
    void Done(std::size_t job, std::error_code failure);
    void Flushed(std::error_code failure);
    void ShowCounts();

    QProgressBar& bar_;
    QPlainTextEdit& log_;
    const std::vector<PlannedCopy> copies_;
    std::vector<bool> made_;
    CopyRun* run_ = nullptr;
    std::uint64_t bytesTotal_ = 0;
    std::uint64_t bytesDone_ = 0;
    std::uint64_t current_ = 0;
    std::size_t done_ = 0;
    int copied_ = 0;
    int failures_ = 0;
    bool finished_ = false;
};

} // namespace tavo
