#pragma once

#include <QString>
#include <QVariant>
#include <functional>

class QWebEnginePage;

namespace tavo::test {

// Handles events until predicate holds or timeoutMs passes; true when it held.
bool WaitFor(const std::function<bool()>& predicate, int timeoutMs = 20000);

// Handles events until every event posted before the call has been handled
// (a marker posted now comes after them); false when that took too long.
bool HandlePostedEvents(int timeoutMs = 20000);

// Runs a script in the page and waits for its result (an invalid QVariant
// when none came in time).
QVariant RunJs(QWebEnginePage* page, const QString& script, int timeoutMs = 20000);

} // namespace tavo::test
