#include "controls/web/PageLoader.h"

#include "controls/web/WebView.h"
#include "core/base/AppError.h"

#include <QCoreApplication>

namespace tavo {

void LoadPageIntoView(WebView& view, const QByteArray& pageStream)
{
    if (!view.HasDocument()) {
        view.Navigate2(QStringLiteral("about:blank"));
        // Waits for events rather than spinning: the engine's start takes a
        // while and this runs before the window is shown. The wait ends with
        // the load, also when the load fails.
        while (!view.HasDocument() && view.Loading())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (!view.HasDocument())
            throw AppError(QCoreApplication::translate("PageLoader", "The web view could not start.").toStdString());
    }
    view.LoadPage(pageStream);
}

void HandOverPage(PageLines& lines, WebView& view)
{
    struct Emptier {
        PageLines& lines;
        ~Emptier() { lines.clear(); }
    } emptier { lines };
    const QByteArray PageStream = PageBytes(lines);
    LoadPageIntoView(view, PageStream);
}

} // namespace tavo
