#pragma once

#include "core/page/ThumbnailPage.h"

namespace tavo {

// What a thumbnail is made for: a page's picture at its path, for the box its
// cell gives it.
using ListedPicture = PagePicture;

} // namespace tavo
