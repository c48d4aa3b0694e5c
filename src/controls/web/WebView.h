#pragma once

#include "core/thumbnails/ThumbnailCells.h"

#include <QByteArray>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <chrono>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

class QLabel;
class QStackedLayout;
class QWebEngineView;
class QWebEnginePage;

namespace tavo {

class PageSchemeHandler;
class RequestGuard;

// How long the view waits before it tries its page again after the render
// process died deaths times in a row: the first death not at all, then
// `second`, doubling up to `longest`, so an engine that cannot start costs
// next to nothing.
struct RetryPauses {
    std::chrono::milliseconds second { 500 };
    std::chrono::milliseconds longest { 16000 };

    std::chrono::milliseconds After(int deaths) const;
};

// The embedded web view that shows the thumbnail page. It offers what the
// program uses of a browser control and nothing else:
// - Document: none until the first navigation to "about:blank" has finished;
// - Navigate2: a navigation by address;
// - LoadPage: the whole page replaced by bytes held in memory (no file, no
//   size limit; the page's meta line decides its character set); a page
//   handed over while the first "about:blank" loads has its pictures made at
//   once and loads when that has finished (dropped if it fails);
// - OnBeforeNavigate2: raised before a navigation, and for every page command
//   the page's PicOnclick and CBOnclick functions make, with the address in
//   the page command's form (spaces as %20). Setting cancel stops the
//   navigation and leaves the page as it was.
// Pictures named by the page's <img src> are served by our own handler, and
// only those the current page lists: each as a small JPEG made for its cell
// at the view's device pixel ratio, never the file itself, and drawn whole
// and undistorted in the box the page gives it (InstallPageStyle).
//
// The view is contained: it goes nowhere but "about:blank" and our own
// scheme, and the engine makes no request to any other scheme. When the
// engine's render process dies, the page comes back; when it keeps dying, the
// view says the page cannot be shown and tries again after a growing pause,
// and at the next page handed over. A big page left while it still loads
// goes with its render process, so the next page never waits for it.
class WebView : public QWidget {
    Q_OBJECT

public:
    using BeforeNavigate = std::function<void(const std::string& url, bool& cancel)>;

    explicit WebView(QWidget* parent = nullptr, RetryPauses pauses = {});
    ~WebView() override;

    // Registers the private scheme and has all our pages share one render
    // process; must run before the QApplication exists.
    static void PrepareEngine();

    bool HasDocument() const { return hasDocument_; }
    // A load the view started has not finished yet.
    bool Loading() const { return loading_; }
    // Some pictures of the current page have not come yet (its document
    // loads long before a big page's pictures).
    bool PicturesComing() const;
    void Navigate2(const QString& url);
    void LoadPage(const QByteArray& page);
    // The page last handed over, as it was written.
    const QByteArray& CurrentPage() const { return currentPage_; }
    // Its pictures, each once, in its order.
    const std::vector<ListedPicture>& CurrentPictures() const;

    BeforeNavigate OnBeforeNavigate2;

    // For tests and the page loader.
    QWebEnginePage* Page() const;
    RequestGuard* Guard() const { return guard_; }
    // The page is shown, not the message that it cannot be.
    bool ShowsPage() const;
    // Whether the thumbnails made from now on are written into the desktop's
    // shared cache (the settings file's say, read once at start).
    void SetWritesSharedThumbnails(bool write);

signals:
    // A load the view started has finished (ok is false when it failed).
    void LoadFinished(bool ok);
    // A document of ours has been parsed: its boxes are there, while its
    // pictures may still be loading.
    void DocumentReady();

private:
    class NavigationPage;
    void RaiseBeforeNavigate(const std::string& url, bool& cancel);
    // Hands the current page to the scheme handler.
    void SetCurrentPage();
    void LoadCurrentPage(bool inNewProcess = false);
    // Loads the page the scheme handler holds.
    void LoadHandlersPage(bool inNewProcess = false);
    bool LeavingABigLoadingPage() const;
    void FinishLoad(bool ok);
    void RenderProcessDied();
    void ShowPage(bool shown);

    QStackedLayout* layers_;
    QWebEngineView* view_;
    QLabel* failure_;
    NavigationPage* page_;
    PageSchemeHandler* handler_;
    RequestGuard* guard_;
    QByteArray currentPage_;
    QUrl pendingNavigation_;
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
    // The engine's zygotes: our children, which nobody waits for when they die.
    std::vector<pid_t> zygotes_;
};

} // namespace tavo
