#include "controls/ErrorGuard.h"

#include "controls/MessageBox.h"
#include "core/base/ReportText.h"

#include <QCoreApplication>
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
        text = QCoreApplication::translate("ErrorGuard", "Unknown error");
    }
    try {
        ShowMessage(ReportText(text), MessageIcon::Error);
    } catch (...) {
        // Nothing is left to report a failing report with.
    }
}

} // namespace tavo
