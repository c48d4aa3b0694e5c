#pragma once

#include "core/page/ThumbnailPage.h"

#include <QByteArray>

namespace tavo {

class WebView;

// Puts a whole page into the view. The view's first page goes through
// "about:blank" and a wait for its first document, handling waiting events
// meanwhile (an AppError when that load fails); the page's pictures are made
// during that wait, and the page loads once the document is there. Later
// pages replace the document without a navigation event.
void LoadPageIntoView(WebView& view, const QByteArray& pageStream);

// The hand-over: the lines' bytes to the view, then the lines emptied, even
// when the view could not take the page.
void HandOverPage(PageLines& lines, WebView& view);

// The same for the page handed over while the window is being built: the
// view's first navigation starts, without waiting for it, so the engine
// starts its processes while the window goes on. The next hand-over waits
// for the first document (and reports an engine that could not start).
void HandOverFirstPage(PageLines& lines, WebView& view);

} // namespace tavo
