#pragma once

#include <QString>

namespace tavo {

// A part of the page's injected script (PageCommandChannel): the expression
// of a function that takes a function to report the pictures in view with.
// It holds back the address of every <img> of the page and gives it back
// only when fewer than inFlight pictures are loading, in the page's order;
// the pictures in view, once the user scrolls, at once and reported, so that
// their thumbnails are made first. The engine then keeps few requests open
// (a page of 20,000 pictures left while it loads has few to cancel), and what
// the user looks at comes first. A picture held back reads as one still
// loading: not complete, at its own address.
QString PictureQueueScript(int inFlight);

} // namespace tavo
