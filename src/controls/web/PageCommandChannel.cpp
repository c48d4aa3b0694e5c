#include "controls/web/PageCommandChannel.h"

#include "controls/web/PictureQueue.h"
#include "controls/web/ScriptText.h"
#include "core/base/FileText.h"

#include <QFile>
#include <QScopedValueRollback>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace tavo {
namespace {

constexpr char ObjectName[] = "pageCommands";

// Pictures asked for at once beyond those in view: enough to keep every core
// busy while a batch's answer is read, in few requests.
constexpr int PicturesInABatch = 64;
constexpr int BatchesAtOnce = 2;

// Qt's own web channel client, as an expression of its QWebChannel: its names
// stay out of the page's.
QString ChannelClient()
{
    QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QStringLiteral("(function () {\n") + QString::fromUtf8(file.readAll())
        + QStringLiteral("\n        return QWebChannel;\n    })()");
}

std::string CommandAddress(const QString& hexText)
{
    QString text;
    text.reserve(hexText.size() / 4);
    for (qsizetype i = 0; i + 4 <= hexText.size(); i += 4) {
        bool ok = false;
        const auto unit = static_cast<char16_t>(hexText.mid(i, 4).toUShort(&ok, 16));
        if (ok)
            text.append(QChar(unit));
    }
    text.replace(QLatin1Char('%'), QLatin1String("%25"));
    text.replace(QLatin1Char(' '), QLatin1String("%20"));
    return EncodeFileBytes(text);
}

} // namespace

PageCommandChannel::PageCommandChannel(QWebEnginePage* page, Receiver receiver, InViewReceiver inView)
    : QObject(page)
    , receiver_(std::move(receiver))
    , inView_(std::move(inView))
{
    auto* channel = new QWebChannel(this);
    channel->registerObject(QLatin1String(ObjectName), this);
    page->setWebChannel(channel, QWebEngineScript::MainWorld);

    // A script of the page, not of the profile: the engine gives a new render
    // process the page's scripts again, but not the profile's.
    QWebEngineScript relay;
    relay.setName(QStringLiteral("page-command-relay"));
    relay.setInjectionPoint(QWebEngineScript::DocumentCreation);
    relay.setWorldId(QWebEngineScript::MainWorld);
    relay.setRunsOnSubFrames(false);
    relay.setSourceCode(ScriptCall(PageScriptText(QStringLiteral("controls/web/PageCommandChannel.js")),
        { ChannelClient(), ScriptValue(QLatin1String(ObjectName)),
            PictureQueueScript(PicturesInABatch, BatchesAtOnce) }));
    page->scripts().insert(relay);
}

void PageCommandChannel::command(const QString& hexText)
{
    waiting_.push_back(CommandAddress(hexText));
    // Delivered from an event of our own, not inside the engine's message:
    // a receiver that opens a message box then leaves the engine running.
    if (waiting_.size() == 1 && !delivering_)
        QMetaObject::invokeMethod(this, &PageCommandChannel::Deliver, Qt::QueuedConnection);
}

void PageCommandChannel::documentReady()
{
    emit DocumentReady();
}

void PageCommandChannel::picturesInView(const QStringList& addresses)
{
    inView_(addresses);
}

void PageCommandChannel::Deliver()
{
    if (delivering_)
        return;
    const QScopedValueRollback<bool> delivering(delivering_, true);
    while (!waiting_.empty()) {
        const std::string address = std::move(waiting_.front());
        waiting_.pop_front();
        receiver_(address);
    }
}

} // namespace tavo
