#include "controls/web/WebView.h"

#include "controls/web/PageCommandChannel.h"
#include "controls/web/PageLoader.h"
#include "controls/web/PageSchemeHandler.h"
#include "controls/web/PageStyle.h"
#include "controls/web/RequestGuard.h"
#include "core/processes/ChildReaper.h"

#include <QLabel>
#include <QStackedLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlScheme>
#include <QWebEngineView>
#include <algorithm>

namespace tavo {
namespace {

constexpr char ZygoteArgument[] = "--type=zygote";

bool HasEngineFlag(const char* flag)
{
    return qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").split(' ').contains(flag);
}

void AddEngineFlag(const char* flag)
{
    if (HasEngineFlag(flag))
        return;
    const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.isEmpty() ? QByteArray(flag) : flags + ' ' + flag);
}

// The engine reads one --blink-settings, a list: ours joins one given.
void AddBlinkSetting(const char* setting)
{
    const QByteArray prefix = "--blink-settings=";
    QByteArrayList flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").split(' ');
    flags.removeAll(QByteArray());
    const auto given
        = std::find_if(flags.begin(), flags.end(), [&](const QByteArray& flag) { return flag.startsWith(prefix); });
    if (given == flags.end())
        flags.append(prefix + setting);
    else if (!given->mid(prefix.size()).split(',').contains(setting))
        *given += QByteArray(",") + setting;
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.join(' '));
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
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override
    {
        if (PageSchemeHandler::IsPageUrl(url))
            return true; // our own hand-over: no navigation event, as for a stream load
        if (isMainFrame && url == owner_->pendingNavigation_) {
            owner_->pendingNavigation_.clear(); // Navigate2 raised the event already
            return true;
        }
        bool cancel = false;
        owner_->RaiseBeforeNavigate(url.toEncoded().toStdString(), cancel);
        // Whatever the handler lets pass, the view goes nowhere but home.
        return !cancel && RequestGuard::IsOwnAddress(url);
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
    AddEngineFlag("--process-per-site");
    // A render process is forked from the engine's zygote, and a zygote that
    // dies is never replaced: no page could be shown for the rest of the run.
    // Without the sandbox the engine can start render processes itself.
    if (!qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX") || HasEngineFlag("--no-sandbox"))
        AddEngineFlag("--no-zygote");
    // The look-ahead scanner would start a load for every <img> of the page
    // at once, past the page's own pacing of its pictures (PictureQueue.h).
    AddBlinkSetting("doHtmlPreloadScanning=false");
}

WebView::WebView(QWidget* parent, RetryPauses pauses)
    : QWidget(parent)
    , layers_(new QStackedLayout(this))
    , view_(new QWebEngineView(this))
    , failure_(new QLabel(tr("無法顯示縮圖頁。"), this))
{
    // Off the record: the engine keeps no cache or history on disk.
    auto* profile = new QWebEngineProfile(this);
    handler_ = new PageSchemeHandler(profile);
    profile->installUrlSchemeHandler(PageSchemeHandler::Scheme, handler_);
    guard_ = new RequestGuard(profile);
    profile->setUrlRequestInterceptor(guard_);

    page_ = new NavigationPage(profile, this);
    QWebEngineSettings* settings = page_->settings();
    for (const auto attribute :
        { QWebEngineSettings::LocalContentCanAccessRemoteUrls, QWebEngineSettings::DnsPrefetchEnabled,
            QWebEngineSettings::HyperlinkAuditingEnabled, QWebEngineSettings::AutoLoadIconsForPage,
            QWebEngineSettings::TouchIconsEnabled, QWebEngineSettings::NavigateOnDropEnabled,
            QWebEngineSettings::JavascriptCanOpenWindows, QWebEngineSettings::ErrorPageEnabled })
        settings->setAttribute(attribute, false);
    auto* channel = new PageCommandChannel(
        page_,
        [this](const std::string& address) {
            bool cancel = false; // nothing to cancel: a command is no navigation
            RaiseBeforeNavigate(address, cancel);
        },
        [this](const QStringList& addresses) { handler_->PutFirst(addresses); });
    connect(channel, &PageCommandChannel::DocumentReady, this, &WebView::DocumentReady);
    InstallPageStyle(page_);

    view_->setPage(page_);
    view_->setContextMenuPolicy(Qt::NoContextMenu);
    view_->setAcceptDrops(false);

    failure_->setObjectName(QStringLiteral("PageFailure"));
    failure_->setTextFormat(Qt::PlainText);
    failure_->setAlignment(Qt::AlignCenter);
    layers_->setContentsMargins(0, 0, 0, 0);
    layers_->addWidget(view_);
    layers_->addWidget(failure_);
    setFocusProxy(view_);

    // The engine's zygotes, our children, are reaped before the loader hears
    // of a death.
    connect(page_, &QWebEnginePage::renderProcessTerminated, this,
        [this](QWebEnginePage::RenderProcessTerminationStatus, int) { ReapEndedChildren(zygotes_); });
    loader_ = new PageLoader(*this, *page_, *handler_, pauses);
    // The engine has started its processes by its first document; one that
    // runs no zygote leaves nothing to watch, and /proc unwalked.
    connect(loader_, &PageLoader::EngineStarted, this, [this] {
        if (!HasEngineFlag("--no-zygote"))
            zygotes_ = ChildrenWithArgument(ZygoteArgument);
    });
    connect(loader_, &PageLoader::PageShown, this, &WebView::ShowPage);
    connect(loader_, &PageLoader::LoadFinished, this, &WebView::LoadFinished);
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

bool WebView::ShowsPage() const
{
    return layers_->currentWidget() == view_;
}

void WebView::SetWritesSharedThumbnails(bool write)
{
    handler_->SetWritesSharedThumbnails(write);
}

void WebView::Navigate2(const QString& url)
{
    // The engine does not ask before every navigation ("about:blank" among
    // them), so the event is raised here.
    bool cancel = false;
    RaiseBeforeNavigate(url.toStdString(), cancel);
    if (cancel || !RequestGuard::IsOwnAddress(QUrl(url)))
        return;
    pendingNavigation_ = QUrl(url);
    loader_->Navigate(pendingNavigation_);
}

bool WebView::HasDocument() const
{
    return loader_->HasDocument();
}

bool WebView::Loading() const
{
    return loader_->Loading();
}

const QByteArray& WebView::CurrentPage() const
{
    return loader_->CurrentPage();
}

const std::vector<PagePicture>& WebView::CurrentPictures() const
{
    // A page dropped with an engine that could not start lists nothing.
    static const std::vector<PagePicture> none;
    return loader_->CurrentPage().isNull() ? none : handler_->Pictures();
}

bool WebView::PicturesComing() const
{
    return handler_->PicturesComing();
}

void WebView::ShowPage(bool shown)
{
    layers_->setCurrentWidget(shown ? static_cast<QWidget*>(view_) : failure_);
}

void WebView::RaiseBeforeNavigate(const std::string& url, bool& cancel)
{
    if (OnBeforeNavigate2)
        OnBeforeNavigate2(url, cancel);
}

} // namespace tavo
