#include "browser/WebView.h"

#include "browser/PageSchemeHandler.h"
#include "platform/FileText.h"

#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineUrlScheme>
#include <QWebEngineView>

namespace tavo {
namespace {

constexpr char CommandQueryPrefix[] = "cmd=";

// A current engine refuses the page's own `location.href = 'http://(…'` as an
// invalid address, so the page could never report a click. This script gives
// PicOnclick and CBOnclick, rebuilt from their own source, a `location` whose
// href setter carries the assigned text to us inside an address of our own
// scheme, as hex UTF-16 so that every text, even one with lone surrogates,
// arrives unchanged. The page's source stays as written.
const char RelayScript[] = R"JS(
(function () {
    var realLocation = window.location;
    function hex(text) {
        var out = '';
        for (var i = 0; i < text.length; ++i)
            out += ('000' + text.charCodeAt(i).toString(16)).slice(-4);
        return out;
    }
    var relay = {};
    Object.defineProperty(relay, 'href', {
        get: function () { return realLocation.href; },
        set: function (text) { realLocation.href = 'tavo:/?cmd=' + hex(String(text)); }
    });
    ['PicOnclick', 'CBOnclick'].forEach(function (name) {
        var original = window[name];
        if (typeof original !== 'function')
            return;
        window[name] = new Function('location', 'return ' + original.toString())(relay);
    });
})();
)JS";

bool IsCommandRelay(const QUrl& url)
{
    return url.scheme() == QLatin1String(PageSchemeHandler::Scheme)
        && url.query(QUrl::FullyEncoded).startsWith(QLatin1String(CommandQueryPrefix));
}

// The text the page assigned, in the address form the handler reads: each
// "%" as "%25" and each space as "%20", so the two decode without ambiguity.
std::string CommandAddress(const QUrl& url)
{
    const QString hex = url.query(QUrl::FullyEncoded).mid(int(sizeof CommandQueryPrefix) - 1);
    QString text;
    text.reserve(hex.size() / 4);
    for (qsizetype i = 0; i + 4 <= hex.size(); i += 4) {
        bool ok = false;
        const auto unit = static_cast<char16_t>(hex.mid(i, 4).toUShort(&ok, 16));
        if (ok)
            text.append(QChar(unit));
    }
    text.replace(QLatin1Char('%'), QLatin1String("%25"));
    text.replace(QLatin1Char(' '), QLatin1String("%20"));
    return EncodeFileBytes(text);
}

} // namespace

class WebView::NavigationPage : public QWebEnginePage {
public:
    NavigationPage(QWebEngineProfile* profile, WebView* owner)
        : QWebEnginePage(profile, owner)
        , owner_(owner)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override
    {
        if (PageSchemeHandler::IsPageUrl(url))
            return true; // our own hand-over: no navigation event, as for a stream load
        if (url == owner_->pendingNavigation_) {
            owner_->pendingNavigation_.clear(); // Navigate2 raised the event already
            return true;
        }
        bool cancel = false;
        if (IsCommandRelay(url)) {
            owner_->RaiseBeforeNavigate(CommandAddress(url), cancel);
            // Not a real address: the engine would refuse to go there anyway.
            return false;
        }
        owner_->RaiseBeforeNavigate(url.toEncoded().toStdString(), cancel);
        return !cancel;
    }

private:
    WebView* owner_;
};

void WebView::PrepareEngine()
{
    QWebEngineUrlScheme scheme(PageSchemeHandler::Scheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    scheme.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed);
    QWebEngineUrlScheme::registerScheme(scheme);

    // Otherwise the engine starts a new render process for every page it is
    // given, which costs about 300 ms before the page's first picture shows.
    // Our pages are all of one site, so sharing a process isolates nothing
    // less.
    constexpr char kFlag[] = "--process-per-site";
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.split(' ').contains(kFlag)) {
        flags += flags.isEmpty() ? QByteArray(kFlag) : QByteArray(" ") + kFlag;
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    }
}

WebView::WebView(QWidget* parent)
    : QWidget(parent)
    , view_(new QWebEngineView(this))
{
    // Off the record: the engine keeps no cache or history on disk.
    auto* profile = new QWebEngineProfile(this);
    handler_ = new PageSchemeHandler(profile);
    profile->installUrlSchemeHandler(PageSchemeHandler::Scheme, handler_);

    QWebEngineScript relay;
    relay.setName(QStringLiteral("page-command-relay"));
    relay.setInjectionPoint(QWebEngineScript::DocumentReady);
    relay.setWorldId(QWebEngineScript::MainWorld);
    relay.setRunsOnSubFrames(false);
    relay.setSourceCode(QString::fromLatin1(RelayScript));
    profile->scripts()->insert(relay);

    page_ = new NavigationPage(profile, this);
    view_->setPage(page_);
    view_->setContextMenuPolicy(Qt::NoContextMenu);
    view_->setAcceptDrops(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    setFocusProxy(view_);

    // Only the end of the latest load counts: an earlier one that a newer
    // load cut short ends too, later.
    connect(page_, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
        if (info.url() != expectedUrl_ || info.status() == QWebEngineLoadingInfo::LoadStartedStatus)
            return;
        const bool ok = info.status() == QWebEngineLoadingInfo::LoadSucceededStatus;
        loading_ = false;
        if (ok)
            hasDocument_ = true;
        emit LoadFinished(ok);
    });
    // A render process that dies takes the page with it: bring the page back.
    connect(page_, &QWebEnginePage::renderProcessTerminated, this,
        [this](QWebEnginePage::RenderProcessTerminationStatus, int) {
            QTimer::singleShot(0, this, [this] {
                if (!currentPage_.isNull())
                    LoadCurrentPage();
            });
        });
}

WebView::~WebView()
{
    // The page must go before the profile it uses.
    view_->setPage(nullptr);
    delete page_;
}

QWebEnginePage* WebView::Page() const
{
    return page_;
}

void WebView::Navigate2(const QString& url)
{
    // The engine does not ask before every navigation ("about:blank" among
    // them), so the event is raised here.
    bool cancel = false;
    RaiseBeforeNavigate(url.toStdString(), cancel);
    if (cancel)
        return;
    pendingNavigation_ = QUrl(url);
    expectedUrl_ = pendingNavigation_;
    loading_ = true;
    page_->load(pendingNavigation_);
}

void WebView::LoadPage(const QByteArray& page)
{
    currentPage_ = page;
    LoadCurrentPage();
}

void WebView::LoadCurrentPage()
{
    handler_->SetDevicePixelRatio(view_->devicePixelRatioF());
    expectedUrl_ = handler_->SetPage(currentPage_);
    loading_ = true;
    page_->load(expectedUrl_);
}

void WebView::RaiseBeforeNavigate(const std::string& url, bool& cancel)
{
    if (OnBeforeNavigate2)
        OnBeforeNavigate2(url, cancel);
}

} // namespace tavo
