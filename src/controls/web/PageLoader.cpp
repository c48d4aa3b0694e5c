#include "controls/web/PageLoader.h"

#include "controls/web/WebView.h"
#include "core/base/AppError.h"

#include <QCoreApplication>
#include <functional>

namespace tavo {
namespace {

// The page to the view, the engine's first navigation started when it has
// no document and none has started yet; a navigation the handler cancelled
// leaves the page out.
void StartPage(WebView& view, const QByteArray& page)
{
    if (!view.HasDocument() && !view.Loading())
        view.Navigate2(QStringLiteral("about:blank"));
    if (view.HasDocument() || view.Loading())
        view.LoadPage(page);
}

// The lines' bytes to load, then the lines emptied, even when the view could
// not take the page.
void HandOver(PageLines& lines, const std::function<void(const QByteArray&)>& load)
{
    struct Emptier {
        PageLines& lines;
        ~Emptier() { lines.clear(); }
    } emptier { lines };
    load(PageBytes(lines));
}

} // namespace

void LoadPageIntoView(WebView& view, const QByteArray& pageStream)
{
    StartPage(view, pageStream);
    // Waits for events rather than spinning: the engine's start takes a
    // while and this runs before the window is shown. The wait ends with
    // the load, also when the load fails.
    while (!view.HasDocument() && view.Loading())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (!view.HasDocument())
        throw AppError(QCoreApplication::translate("PageLoader", "The web view could not start.").toStdString());
}

void HandOverPage(PageLines& lines, WebView& view)
{
    HandOver(lines, [&](const QByteArray& page) { LoadPageIntoView(view, page); });
}

void HandOverFirstPage(PageLines& lines, WebView& view)
{
    HandOver(lines, [&](const QByteArray& page) { StartPage(view, page); });
}

} // namespace tavo
