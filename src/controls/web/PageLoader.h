#pragma once

#include "core/page/ThumbnailPage.h"

namespace tavo {

class WebView;

// The window's two hand-overs of a page to the view.

// The page handed over while the window is being built: the view's first
// navigation ("about:blank") starts, without waiting for it, so the engine
// starts its processes while the window goes on, and the page's pictures are
// made meanwhile. A cancelled navigation leaves the page out.
void ShowFirstPage(WebView& view, ThumbnailPage page);

// Every later page. While the engine is starting, this waits for its first
// document, handling waiting events meanwhile (an AppError when that load
// fails), and the page loads once the document is there; later pages
// replace the document without a navigation event.
void ShowPage(WebView& view, ThumbnailPage page);

} // namespace tavo
