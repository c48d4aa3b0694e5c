#include "controls/web/ScriptText.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

namespace tavo {

QString PageScriptText(const QString& path)
{
    QFile file(QStringLiteral(":/") + path);
    // Embedded at build time: a script that is not there is a broken build,
    // which would otherwise show a page whose clicks do nothing.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("page script %s is not in the program", qPrintable(path));
    return QString::fromUtf8(file.readAll());
}

QString ScriptCall(const QString& function, const QStringList& arguments)
{
    return QLatin1Char('(') + function + QLatin1String(")(") + arguments.join(QLatin1String(", ")) + QLatin1Char(')');
}

QString ScriptValue(const QJsonValue& value)
{
    // A document holds an array or an object only: the value's text is the
    // one-element array's without its brackets.
    const QByteArray array = QJsonDocument(QJsonArray { value }).toJson(QJsonDocument::Compact);
    QString text = QString::fromUtf8(array.mid(1, array.size() - 2));
    // JSON lets the line and paragraph separators stand in a string; a
    // script engine older than ES2019 reads them as the end of the line.
    text.replace(QChar(0x2028), QLatin1String("\\u2028"));
    text.replace(QChar(0x2029), QLatin1String("\\u2029"));
    return text;
}

} // namespace tavo
