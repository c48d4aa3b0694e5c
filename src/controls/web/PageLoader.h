#pragma once

#include "core/page/ThumbnailPage.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <QUrl>
#include <chrono>

class QWebEnginePage;

namespace tavo {

class PageSchemeHandler;
class WebView;

// How long the loader waits before it tries its page again after the render
// process died deaths times in a row: the first death not at all, then
// `second`, doubling up to `longest`, so an engine that cannot start costs
// next to nothing.
struct RetryPauses {
    std::chrono::milliseconds second { 500 };
    std::chrono::milliseconds longest { 16000 };

    std::chrono::milliseconds After(int deaths) const;
};

// Shows the thumbnail pages in the view: each page's pictures to the scheme
// handler, and its document loaded from there under an address of its own,
// whenever it comes: while the engine starts (it loads once the first
// document is there; dropped if that fails), while another page loads (a big
// one is left with its render process, which the engine discards), or idle.
// When the render process dies, the page comes back: once at once, then,
// while it keeps dying, the view says the page cannot be shown and it is
// tried again after a growing pause, and at the next page shown.
class PageLoader : public QObject {
    Q_OBJECT

public:
    PageLoader(WebView& view, QWebEnginePage& page, PageSchemeHandler& handler, RetryPauses pauses = {});

    // The page handed over while the window is being built: the view's first
    // navigation ("about:blank") starts, without waiting for it, so the engine
    // starts its processes while the window goes on, and the page's pictures
    // are made meanwhile. A cancelled navigation leaves the page out.
    void ShowFirstPage(ThumbnailPage page);
    // Every later page of the window. While the engine is starting, waits for
    // its first document, handling waiting events meanwhile (an AppError when
    // that load fails), and the page loads once the document is there; later
    // pages replace the document without a navigation event.
    void ShowPage(ThumbnailPage page);
    // The page at once, the engine's start neither begun nor waited for.
    void Load(ThumbnailPage page);

    // The view's own navigation (Navigate2), once its event let it pass.
    void Navigate(const QUrl& url);

    bool HasDocument() const { return hasDocument_; }
    bool Loading() const { return loading_; }
    // The page last shown, as it was written; null once dropped.
    const QByteArray& CurrentPage() const { return currentPage_; }

signals:
    // A load started here has finished (ok is false when it failed).
    void LoadFinished(bool ok);
    // The first document is there: the engine has started its processes.
    void EngineStarted();
    // The page is shown (or, false, the message that it cannot be).
    void PageShown(bool shown);

private:
    // Loads the document at the address the scheme handler serves the
    // current page at.
    void LoadServedPage(bool inNewProcess = false);
    bool LeavingABigLoadingPage() const;
    void FinishLoad(bool ok);
    void RenderProcessDied();

    WebView& view_;
    QWebEnginePage& page_;
    PageSchemeHandler& handler_;
    QByteArray currentPage_;
    QUrl expectedUrl_;
    bool hasDocument_ = false;
    bool loading_ = false;
    // The current page, handed over while the first "about:blank" loads,
    // loads when that has finished.
    bool pageWaitsForEngine_ = false;
    // Render process deaths since the current page last loaded.
    int deaths_ = 0;
    RetryPauses pauses_;
    QTimer retry_;
};

} // namespace tavo
