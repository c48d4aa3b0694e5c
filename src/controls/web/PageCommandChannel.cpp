#include "controls/web/PageCommandChannel.h"

#include "controls/web/PictureQueue.h"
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

// %1 is Qt's own web channel client. The script runs at document creation,
// before the page's functions exist, so it rebuilds them at the latest when
// the document is ready and before any click reaches the page (a capturing
// listener on the window runs before the clicked element's own handler).
const char RelayScript[] = R"JS(
(function () {
    var QWebChannel = (function () {
%1
        return QWebChannel;
    })();
    var waiting = [];
    var sink = null;
    var connecting = false;
    var users = [];
    function connect() {
        if (connecting || !window.qt || !qt.webChannelTransport)
            return;
        connecting = true;
        new QWebChannel(qt.webChannelTransport, function (channel) {
            sink = channel.objects.%2;
            waiting.forEach(function (text) { sink.command(text); });
            waiting = [];
            users.forEach(function (use) { use(sink); });
            users = [];
        });
    }
    // For the other parts of this script: the channel's object, once there.
    function withSink(use) {
        if (sink) {
            use(sink);
            return;
        }
        users.push(use);
        connect();
    }
    function hex(text) {
        var out = '';
        for (var i = 0; i < text.length; ++i)
            out += ('000' + text.charCodeAt(i).toString(16)).slice(-4);
        return out;
    }
    function send(text) {
        if (sink) {
            sink.command(hex(text));
            return;
        }
        waiting.push(hex(text));
        connect();
    }
    var realLocation = window.location;
    var relay = {};
    Object.defineProperty(relay, 'href', {
        get: function () { return realLocation.href; },
        set: function (text) { send(String(text)); }
    });
    var rebuilt = [];
    function install() {
        ['PicOnclick', 'CBOnclick'].forEach(function (name) {
            var original = window[name];
            if (typeof original !== 'function' || rebuilt.indexOf(original) >= 0)
                return;
            var relayed = new Function('location', 'return ' + original.toString())(relay);
            rebuilt.push(relayed);
            window[name] = relayed;
        });
    }
    window.addEventListener('click', install, true);
    document.addEventListener('DOMContentLoaded', install);
    document.addEventListener('DOMContentLoaded', function () {
        withSink(function (sink) { sink.documentReady(); });
    });
    connect();

    (%3)(function (addresses) {
        withSink(function (sink) { sink.picturesInView(addresses); });
    });
})();
)JS";

// Pictures asked for at once beyond those in view: enough to keep every core
// busy while a batch's answer is read, in few requests.
constexpr int PicturesInABatch = 64;
constexpr int BatchesAtOnce = 2;

QString ChannelClient()
{
    QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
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
    relay.setSourceCode(
        QString::fromLatin1(RelayScript)
            .arg(ChannelClient(), QLatin1String(ObjectName), PictureQueueScript(PicturesInABatch, BatchesAtOnce)));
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
