#pragma once

#include <QJsonValue>
#include <QString>
#include <QStringList>

namespace tavo {

// The text of a page script: a .js file beside its class, embedded in the
// program under its path in src/ (e.g. "controls/web/PageTicks.js").
QString PageScriptText(const QString& path);

// A script's function expression called with the given expressions. A value
// goes in as ScriptValue's JSON, so that no name or word is ever read as code.
QString ScriptCall(const QString& function, const QStringList& arguments);
QString ScriptValue(const QJsonValue& value);

} // namespace tavo
