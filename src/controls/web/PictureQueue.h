#pragma once

#include <QString>

namespace tavo {

// A part of the page's injected script (PageCommandChannel): the expression
// of a function that takes a function to report the pictures in view with.
// It holds back the address of every <img> of the page and asks for the
// pictures' thumbnails in batches of batchSize, in the page's order, no more
// than batchesAtOnce batches at once (PageSchemeHandler's batch address);
// the pictures in view, once the user scrolls, at once and reported, so that
// their thumbnails are made first. Each picture then shows its thumbnail's
// bytes (a data: address; one the batch has none for is given its own
// address, which shows the broken picture; after a batch that failed whole,
// its thumbnail by a request of its own). The engine keeps few requests
// open (a page of 20,000 pictures left while it loads has few to cancel),
// and what the user looks at comes first. A picture held back reads as one
// still loading: not complete, at its own address; a picture shown from its
// thumbnail's bytes still reads as at its own address (data-address).
QString PictureQueueScript(int batchSize, int batchesAtOnce);

} // namespace tavo
