#include "support/Wait.h"

#include <QCoreApplication>
#include <QTest>
#include <memory>

namespace tavo::test {

bool WaitFor(const std::function<bool()>& predicate, int timeoutMs)
{
    return QTest::qWaitFor(predicate, timeoutMs);
}

bool HandlePostedEvents(int timeoutMs)
{
    // Shared: a marker handled after a timeout must find it still there.
    const auto handled = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [handled] { *handled = true; }, Qt::QueuedConnection);
    return WaitFor([&] { return *handled; }, timeoutMs);
}

} // namespace tavo::test
