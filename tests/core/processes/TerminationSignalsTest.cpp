#include "core/processes/TerminationSignals.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <csignal>
#include <gtest/gtest.h>

namespace tavo {
namespace {

TEST(TerminationSignals, EachReachesTheEventLoopAndTheHandlersComeBack)
{
    for (int signal : { SIGTERM, SIGINT, SIGHUP }) {
        struct sigaction before { };
        ASSERT_EQ(sigaction(signal, nullptr, &before), 0);
        {
            QEventLoop loop;
            int calls = 0;
            const TerminationSignals endOnSignals([&] {
                ++calls;
                loop.quit();
            });
            QTimer::singleShot(0, [signal] { raise(signal); });
            QTimer::singleShot(10000, [&] { loop.exit(1); });
            EXPECT_EQ(loop.exec(), 0) << signal;
            EXPECT_EQ(calls, 1) << signal;
        }
        struct sigaction after { };
        ASSERT_EQ(sigaction(signal, nullptr, &after), 0);
        EXPECT_EQ(after.sa_handler, before.sa_handler) << signal;
    }
}

// The program's own end leaves every event loop, the nested ones too (a copy
// run's wait among them).
TEST(TerminationSignals, TheApplication_sEndLeavesEveryEventLoop)
{
    const TerminationSignals endOnSignals;
    bool innerEnded = false;
    bool timedOut = false;
    QEventLoop outer;
    QTimer::singleShot(0, [&] {
        QEventLoop inner;
        QTimer::singleShot(0, [] { raise(SIGTERM); });
        inner.exec();
        innerEnded = true;
    });
    QTimer failsafe;
    failsafe.setSingleShot(true);
    QObject::connect(&failsafe, &QTimer::timeout, [&] {
        timedOut = true;
        outer.exit(1);
    });
    failsafe.start(10000);
    outer.exec();
    EXPECT_FALSE(timedOut);
    EXPECT_TRUE(innerEnded);
    // Qt keeps "quit now" until the application's own loop ends, as the
    // program's does: later loops of this process run again.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

} // namespace
} // namespace tavo
