#include "controls/web/PageLoader.h"

#include "controls/web/PageSchemeHandler.h"
#include "controls/web/WebView.h"
#include "core/base/AppError.h"

#include <QCoreApplication>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <algorithm>
#include <utility>

namespace tavo {
namespace {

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

PageLoader::PageLoader(WebView& view, QWebEnginePage& page, PageSchemeHandler& handler, RetryPauses pauses)
    : QObject(&view)
    , view_(view)
    , page_(page)
    , handler_(handler)
    , pauses_(pauses)
{
    retry_.setSingleShot(true);
    connect(&retry_, &QTimer::timeout, this, [this] {
        if (currentPage_.isNull())
            return;
        handler_.SetDevicePixelRatio(view_.devicePixelRatioF());
        handler_.ServeAgain();
        LoadServedPage();
    });
    // Only the end of the latest load counts: an earlier one that a newer
    // load cut short ends too, later.
    connect(&page_, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
        if (info.url() != expectedUrl_ || info.status() == QWebEngineLoadingInfo::LoadStartedStatus)
            return;
        FinishLoad(info.status() == QWebEngineLoadingInfo::LoadSucceededStatus);
    });
    connect(&page_, &QWebEnginePage::renderProcessTerminated, this,
        [this](QWebEnginePage::RenderProcessTerminationStatus, int) { RenderProcessDied(); });
}

void PageLoader::ShowFirstPage(ThumbnailPage page)
{
    if (!hasDocument_ && !loading_)
        view_.Navigate2(QStringLiteral("about:blank"));
    if (hasDocument_ || loading_)
        Load(std::move(page));
}

void PageLoader::ShowPage(ThumbnailPage page)
{
    ShowFirstPage(std::move(page));
    // Waits for events rather than spinning: the engine's start takes a
    // while and this runs before the window is shown. The wait ends with
    // the load, also when the load fails.
    while (!hasDocument_ && loading_)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (!hasDocument_)
        throw AppError(QCoreApplication::translate("PageLoader", "The web view could not start.").toStdString());
}

void PageLoader::Load(ThumbnailPage page)
{
    const bool inNewProcess = LeavingABigLoadingPage();
    currentPage_ = page.bytes;
    retry_.stop(); // a new page is tried at once, however the last tries went
    handler_.SetDevicePixelRatio(view_.devicePixelRatioF());
    handler_.Serve(std::move(page));
    if (!hasDocument_ && loading_) {
        // The engine is still starting: the page's pictures are made
        // meanwhile, and the page loads once the first document is there.
        pageWaitsForEngine_ = true;
        return;
    }
    LoadServedPage(inNewProcess);
}

void PageLoader::Navigate(const QUrl& url)
{
    expectedUrl_ = url;
    loading_ = true;
    page_.load(url);
}

bool PageLoader::LeavingABigLoadingPage() const
{
    return (loading_ || handler_.PicturesComing()) && PageSchemeHandler::IsPageUrl(expectedUrl_)
        && handler_.Pictures().size() > BigPagePictures;
}

void PageLoader::LoadServedPage(bool inNewProcess)
{
    pageWaitsForEngine_ = false;
    if (!inNewProcess) {
        Navigate(handler_.PageUrl());
        return;
    }
    // A hidden page can be discarded: the engine ends its render process at
    // once (each view has a profile, so a process, of its own), and the load
    // starts a new one. The page keeps its scripts, channel and settings; the
    // end of the page left is reported for its own address, not awaited.
    const bool visible = page_.isVisible();
    page_.setVisible(false);
    page_.setLifecycleState(QWebEnginePage::LifecycleState::Discarded);
    Navigate(handler_.PageUrl());
    page_.setVisible(visible);
}

void PageLoader::FinishLoad(bool ok)
{
    if (!loading_)
        return;
    loading_ = false;
    const bool pageWaits = std::exchange(pageWaitsForEngine_, false);
    if (!ok && pageWaits)
        currentPage_ = QByteArray(); // the engine did not start: no page to come back to
    if (ok) {
        if (!hasDocument_)
            emit EngineStarted();
        hasDocument_ = true;
        deaths_ = 0;
        emit PageShown(true);
    }
    emit LoadFinished(ok);
    if (ok && pageWaits)
        LoadServedPage();
}

void PageLoader::RenderProcessDied()
{
    // The first "about:blank" has no page to come back to: its wait ends here.
    if (!PageSchemeHandler::IsPageUrl(expectedUrl_))
        FinishLoad(false);
    if (currentPage_.isNull())
        return;
    // Once at once; after that the engine is failing, and it is left alone
    // for a while rather than restarted in a loop.
    ++deaths_;
    if (deaths_ > 1)
        emit PageShown(false);
    retry_.start(pauses_.After(deaths_));
}

} // namespace tavo
