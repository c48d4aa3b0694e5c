#pragma once

#include "core/page/ThumbnailPage.h"

#include <QByteArray>

namespace tavo {

class WebView;

// Puts a whole page into the view. The view's first page goes through
// "about:blank" and a wait for its first document, handling waiting events
// meanwhile (an AppError when that load fails); later pages replace the
// document without a navigation event.
void LoadPageIntoView(WebView& view, const QByteArray& pageStream);

// The hand-over: the lines' bytes to the view, then the lines emptied, even
// when the view could not take the page.
void HandOverPage(PageLines& lines, WebView& view);

} // namespace tavo
