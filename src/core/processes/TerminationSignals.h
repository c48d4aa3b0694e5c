#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <memory>

namespace tavo {

// Asks every window to close (the main window keeps its place), then leaves
// every event loop running, also where a window refused: a copy run that
// sees its loop end cancels and removes its partial file before the process
// ends.
void EndApplication();

// While it lives, SIGTERM, SIGINT and SIGHUP end the application cleanly
// instead of killing it where it stands: each is handed from its handler
// through a pipe to the event loop, which runs onSignal. The handlers before
// it come back when it goes. One at a time.
class TerminationSignals {
public:
    explicit TerminationSignals(std::function<void()> onSignal = EndApplication);
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

private:
    int pipe_[2] = { -1, -1 };
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace tavo
