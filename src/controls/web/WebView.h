#pragma once

#include "controls/web/PageLoader.h"
#include "core/page/ThumbnailPage.h"

#include <QByteArray>
#include <QUrl>
#include <QWidget>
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

// The embedded web view that shows the thumbnail page. It offers what the
// program uses of a browser control and nothing else:
// - Document: none until the first navigation to "about:blank" has finished;
// - Navigate2: a navigation by address;
// - Loader: the whole page replaced by a page held in memory (no file, no
//   size limit; the page's meta line decides its character set), its
//   pictures served from then on (PageLoader.h);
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
// scheme, and the engine makes no request to any other scheme.
class WebView : public QWidget {
    Q_OBJECT

public:
    using BeforeNavigate = std::function<void(const std::string& url, bool& cancel)>;

    explicit WebView(QWidget* parent = nullptr, RetryPauses pauses = {});
    ~WebView() override;

    // Registers the private scheme and has all our pages share one render
    // process; must run before the QApplication exists.
    static void PrepareEngine();

    // Shows the pages (PageLoader.h).
    PageLoader& Loader() const { return *loader_; }
    bool HasDocument() const;
    // A load the view started has not finished yet.
    bool Loading() const;
    // Some pictures of the current page have not come yet (its document
    // loads long before a big page's pictures).
    bool PicturesComing() const;
    void Navigate2(const QString& url);
    // The page last shown, as it was written.
    const QByteArray& CurrentPage() const;
    // Its pictures, in its order.
    const std::vector<PagePicture>& CurrentPictures() const;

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
    void ShowPage(bool shown);

    QStackedLayout* layers_;
    QWebEngineView* view_;
    QLabel* failure_;
    NavigationPage* page_;
    PageSchemeHandler* handler_;
    RequestGuard* guard_;
    PageLoader* loader_;
    QUrl pendingNavigation_;
    // The engine's zygotes: our children, which nobody waits for when they die.
    std::vector<pid_t> zygotes_;
};

} // namespace tavo
