/*
 * Hands the waiting to Qt Test, which processes events between checks.
 */
#include "support/Wait.h"

#include <QTest>

namespace tavo::test {

bool WaitFor(const std::function<bool()>& predicate, int timeoutMs)
{
    return QTest::qWaitFor(predicate, timeoutMs);
}

} // namespace tavo::test
