#include "controls/web/WebView.h"

#include "controls/web/PageCommandChannel.h"
#include "controls/web/PageSchemeHandler.h"
#include "controls/web/PageStyle.h"
#include "controls/web/RequestGuard.h"
#include "core/processes/ChildReaper.h"

#include <QLabel>
#include <QStackedLayout>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlScheme>
#include <QWebEngineView>
#include <algorithm>
#include <utility>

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

// A page listing more pictures than this, left while it loads, is left with
// its render process: that process would first end the task at hand, then
// take the page apart before the next one could begin. On a busy machine,
// leaving 2,000 pictures took 0.4 to 0.8 s so, 0.15 to 0.2 s with a new
// process; at 500 both were alike, and below that a new process costs more.
constexpr std::size_t BigPagePictures = 1000;

} // namespace

std::chrono::milliseconds RetryPauses::After(int deaths) const
{
    if (deaths < 2)
        return std::chrono::milliseconds(0);
    std::chrono::milliseconds pause = second;
    for (int death = 2; death < deaths && pause < longest; ++death)
        pause *= 2;
    return std::min(pause, longest);
}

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
    , pauses_(pauses)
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

    retry_.setSingleShot(true);
    connect(&retry_, &QTimer::timeout, this, [this] {
        if (!currentPage_.isNull())
            LoadCurrentPage();
    });

    // Only the end of the latest load counts: an earlier one that a newer
    // load cut short ends too, later.
    connect(page_, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
        if (info.url() != expectedUrl_ || info.status() == QWebEngineLoadingInfo::LoadStartedStatus)
            return;
        FinishLoad(info.status() == QWebEngineLoadingInfo::LoadSucceededStatus);
    });
    connect(page_, &QWebEnginePage::renderProcessTerminated, this,
        [this](QWebEnginePage::RenderProcessTerminationStatus, int) { RenderProcessDied(); });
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
    expectedUrl_ = pendingNavigation_;
    loading_ = true;
    page_->load(pendingNavigation_);
}

void WebView::LoadPage(const QByteArray& page)
{
    const bool inNewProcess = LeavingABigLoadingPage();
    currentPage_ = page;
    retry_.stop(); // a new page is tried at once, however the last tries went
    if (!hasDocument_ && loading_) {
        // The engine is still starting: the page's pictures are made
        // meanwhile, and the page loads once the first document is there.
        SetCurrentPage();
        pageWaitsForEngine_ = true;
        return;
    }
    LoadCurrentPage(inNewProcess);
}

const std::vector<ListedPicture>& WebView::CurrentPictures() const
{
    return handler_->Pictures();
}

bool WebView::PicturesComing() const
{
    return handler_->PicturesComing();
}

bool WebView::LeavingABigLoadingPage() const
{
    return (loading_ || handler_->PicturesComing()) && PageSchemeHandler::IsPageUrl(expectedUrl_)
        && handler_->Pictures().size() > BigPagePictures;
}

void WebView::SetCurrentPage()
{
    handler_->SetDevicePixelRatio(view_->devicePixelRatioF());
    handler_->SetPage(currentPage_);
}

void WebView::LoadCurrentPage(bool inNewProcess)
{
    SetCurrentPage();
    LoadHandlersPage(inNewProcess);
}

void WebView::LoadHandlersPage(bool inNewProcess)
{
    pageWaitsForEngine_ = false;
    expectedUrl_ = handler_->PageUrl();
    loading_ = true;
    if (!inNewProcess) {
        page_->load(expectedUrl_);
        return;
    }
    // A hidden page can be discarded: the engine ends its render process at
    // once (each view has a profile, so a process, of its own), and the load
    // starts a new one. The page keeps its scripts, channel and settings; the
    // end of the page left is reported for its own address, not awaited.
    const bool visible = page_->isVisible();
    page_->setVisible(false);
    page_->setLifecycleState(QWebEnginePage::LifecycleState::Discarded);
    page_->load(expectedUrl_);
    page_->setVisible(visible);
}

void WebView::FinishLoad(bool ok)
{
    if (!loading_)
        return;
    loading_ = false;
    const bool pageWaits = std::exchange(pageWaitsForEngine_, false);
    if (!ok && pageWaits)
        currentPage_ = QByteArray(); // the engine did not start: no page to come back to
    if (ok) {
        // The engine has started its processes by its first document; one
        // that runs no zygote leaves nothing to watch, and /proc unwalked.
        if (!hasDocument_ && !HasEngineFlag("--no-zygote"))
            zygotes_ = ChildrenWithArgument(ZygoteArgument);
        hasDocument_ = true;
        deaths_ = 0;
        ShowPage(true);
    }
    emit LoadFinished(ok);
    if (ok && pageWaits)
        LoadHandlersPage();
}

void WebView::RenderProcessDied()
{
    ReapEndedChildren(zygotes_);
    // The first "about:blank" has no page to come back to: its wait ends here.
    if (!PageSchemeHandler::IsPageUrl(expectedUrl_))
        FinishLoad(false);
    if (currentPage_.isNull())
        return;
    // Once at once; after that the engine is failing, and it is left alone
    // for a while rather than restarted in a loop.
    ++deaths_;
    if (deaths_ > 1)
        ShowPage(false);
    retry_.start(pauses_.After(deaths_));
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
