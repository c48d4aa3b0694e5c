#include "core/base/ReportText.h"

#include <QCoreApplication>

namespace tavo {

QString ReportText(const QString& errorText)
{
    // The user's language's full stop ("。" in Chinese); a text that already
    // ends in it gets no second one.
    const QString stop = QCoreApplication::translate("ReportText", ".");
    if (!errorText.isEmpty() && errorText.back() > QLatin1Char('.') && !errorText.endsWith(stop))
        return errorText + stop;
    return errorText;
}

} // namespace tavo
