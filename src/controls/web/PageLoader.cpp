#include "controls/web/PageLoader.h"

#include "controls/web/WebView.h"
#include "core/base/AppError.h"

#include <QCoreApplication>

namespace tavo {

void ShowFirstPage(WebView& view, ThumbnailPage page)
{
    if (!view.HasDocument() && !view.Loading())
        view.Navigate2(QStringLiteral("about:blank"));
    if (view.HasDocument() || view.Loading())
        view.Show(std::move(page));
}

void ShowPage(WebView& view, ThumbnailPage page)
{
    ShowFirstPage(view, std::move(page));
    // Waits for events rather than spinning: the engine's start takes a
    // while and this runs before the window is shown. The wait ends with
    // the load, also when the load fails.
    while (!view.HasDocument() && view.Loading())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (!view.HasDocument())
        throw AppError(QCoreApplication::translate("PageLoader", "The web view could not start.").toStdString());
}

} // namespace tavo
