#include "core/processes/TerminationSignals.h"

#include <QCoreApplication>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <iterator>
#include <unistd.h>

namespace tavo {
namespace {

constexpr int Signals[] = { SIGTERM, SIGINT, SIGHUP };

// The pipe's end a handler writes to: a signal handler can reach no object.
volatile sig_atomic_t signalPipe = -1;

void PassOn(int signal)
{
    const int saved = errno;
    const char number = static_cast<char>(signal);
    // A full pipe already holds a signal to end on.
    [[maybe_unused]] const ssize_t written = write(signalPipe, &number, 1);
    errno = saved;
}

struct sigaction previous[std::size(Signals)];

} // namespace

void EndApplication()
{
    QCoreApplication::quit();
    QCoreApplication::exit(0);
}

TerminationSignals::TerminationSignals(std::function<void()> onSignal)
{
    // Without a pipe the signals keep ending the process at once.
    if (pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    signalPipe = pipe_[1];
    notifier_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [fd = pipe_[0], onSignal = std::move(onSignal)] {
        char numbers[16];
        while (read(fd, numbers, sizeof numbers) > 0) { }
        onSignal();
    });
    struct sigaction action { };
    action.sa_handler = PassOn;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(Signals); ++i)
        sigaction(Signals[i], &action, &previous[i]);
}

TerminationSignals::~TerminationSignals()
{
    if (!notifier_)
        return;
    for (std::size_t i = 0; i < std::size(Signals); ++i)
        sigaction(Signals[i], &previous[i], nullptr);
    notifier_.reset();
    signalPipe = -1;
    close(pipe_[0]);
    close(pipe_[1]);
}

} // namespace tavo
