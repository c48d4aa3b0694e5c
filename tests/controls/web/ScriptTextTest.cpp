// The page's scripts as the program embeds them, and the values C++ hands
// them: read back by a script engine, a value arrives as the same value,
// never as code.
#include "controls/web/ScriptText.h"
#include "controls/web/PictureQueue.h"

#include <QJSEngine>
#include <QJsonArray>
#include <gtest/gtest.h>

namespace tavo {
namespace {

// What a script reads as its argument, given ScriptValue(value).
QJSValue Received(QJSEngine& engine, const QJsonValue& value)
{
    return engine.evaluate(ScriptCall(QStringLiteral("function (value) { return value; }"), { ScriptValue(value) }));
}

TEST(ScriptTextTest, AWordArrivesAsTheSameWordWhateverItHolds)
{
    const QString words[] = {
        QStringLiteral("thumbnails"),
        QStringLiteral("it's"),
        QStringLiteral("a \"quoted\" name"),
        QStringLiteral("back\\slash\\"),
        QStringLiteral("'); document.title = 'broken'; ('"),
        QStringLiteral("\"); throw 1; (\""),
        QStringLiteral("</script><script>throw 1</script>"),
        QStringLiteral("%1 %2 %3"),
        QStringLiteral("line\nbreak\r\ttab"),
        QString::fromUtf8("\u2028\u2029 separators"),
        QString::fromUtf8("\xe7\x85\xa7\xe7\x89\x87 \xf0\x9f\x93\xb7"),
        QString(),
    };
    QJSEngine engine;
    for (const QString& word : words) {
        const QJSValue received = Received(engine, word);
        ASSERT_FALSE(received.isError()) << word.toStdString() << ": " << received.toString().toStdString();
        EXPECT_TRUE(received.isString()) << word.toStdString();
        EXPECT_EQ(received.toString(), word) << word.toStdString();
    }
}

TEST(ScriptTextTest, NumbersAndListsArriveAsThemselves)
{
    QJSEngine engine;
    const QJSValue number = Received(engine, 64);
    ASSERT_TRUE(number.isNumber());
    EXPECT_EQ(number.toInt(), 64);

    // The ticks' list of addresses: its length and each address as sent.
    const QJsonArray addresses { QStringLiteral("file:///a%20b/1.jpg"), QStringLiteral("file:///it's/2.jpg"),
        QStringLiteral("file:///]);throw 1;([/3.jpg") };
    const QJSValue list = Received(engine, addresses);
    ASSERT_TRUE(list.isArray()) << list.toString().toStdString();
    ASSERT_EQ(list.property(QStringLiteral("length")).toInt(), addresses.size());
    for (int i = 0; i < addresses.size(); ++i)
        EXPECT_EQ(list.property(i).toString(), addresses[i].toString());
}

TEST(ScriptTextTest, EveryArgumentInItsPlace)
{
    QJSEngine engine;
    const QJSValue joined
        = engine.evaluate(ScriptCall(QStringLiteral("function (a, b, c) { return [a, b, c].join('|'); }"),
            { ScriptValue(1), ScriptValue(QStringLiteral("two, three")), QStringLiteral("4 + 5") }));
    EXPECT_EQ(joined.toString(), QStringLiteral("1|two, three|9"));
}

// Each page script is in the program and reads as a script. Compiled inside
// a function that is never called: here is no document for them to run in.
TEST(ScriptTextTest, EveryPageScriptIsEmbeddedAndCompiles)
{
    const QString paths[] = {
        QStringLiteral("controls/web/PageCommandChannel.js"),
        QStringLiteral("controls/web/PageStyle.js"),
        QStringLiteral("controls/web/PageTicks.js"),
        QStringLiteral("controls/web/PictureQueue.js"),
    };
    QJSEngine engine;
    for (const QString& path : paths) {
        const QString text = PageScriptText(path);
        EXPECT_FALSE(text.trimmed().isEmpty()) << path.toStdString();
        const QJSValue compiled = engine.evaluate(QStringLiteral("(function () {\n") + text + QStringLiteral("\n})"));
        EXPECT_TRUE(compiled.isCallable()) << path.toStdString() << ": " << compiled.toString().toStdString();
    }
}

// The command relay calls the queue's expression with its reporter: with
// its values filled in, the expression gives a function, and filling them in
// has run nothing of the page's.
TEST(ScriptTextTest, TheQueuesExpressionGivesTheFunctionTheRelayCalls)
{
    QJSEngine engine;
    const QJSValue queue = engine.evaluate(PictureQueueScript(64, 2));
    ASSERT_FALSE(queue.isError()) << queue.toString().toStdString();
    EXPECT_TRUE(queue.isCallable());
}

} // namespace
} // namespace tavo
