#pragma once

#include <QString>

namespace tavo {

// The text the error report shows: a full stop is added when the text ends in
// a character above '.' in code order, as the original application did; in
// the user's language's own full stop ("。" in Chinese).
QString ReportText(const QString& errorText);

} // namespace tavo
