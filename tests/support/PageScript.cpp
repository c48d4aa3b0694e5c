#include "support/Wait.h"

#include <QWebEnginePage>
#include <memory>
#include <optional>

namespace tavo::test {

QVariant RunJs(QWebEnginePage* page, const QString& script, int timeoutMs)
{
    // Shared with the callback, which may come after a timed-out wait.
    auto result = std::make_shared<std::optional<QVariant>>();
    page->runJavaScript(script, [result](const QVariant& value) { *result = value; });
    WaitFor([&] { return result->has_value(); }, timeoutMs);
    return result->value_or(QVariant());
}

} // namespace tavo::test
