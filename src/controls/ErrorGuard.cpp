#include "controls/ErrorGuard.h"

#include "controls/MessageBox.h"
#include "core/base/ReportText.h"

#include <exception>

namespace tavo {

void ReportCurrentException() noexcept
{
    QString text;
    try {
        throw;
    } catch (const std::exception& error) {
        text = QString::fromUtf8(error.what());
    } catch (...) {
        text = QStringLiteral("Unknown error");
    }
    try {
        ShowMessage(ReportText(text), MessageIcon::Error);
    } catch (...) {
        // Nothing is left to report a failing report with.
    }
}

} // namespace tavo
