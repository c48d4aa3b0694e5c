#include "core/base/ReportText.h"

namespace tavo {

QString ReportText(const QString& errorText)
{
    if (!errorText.isEmpty() && errorText.back() > QLatin1Char('.'))
        return errorText + QLatin1Char('.');
    return errorText;
}

} // namespace tavo
