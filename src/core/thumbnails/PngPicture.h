#pragma once

#include "core/thumbnails/PngFacts.h"

#include <QByteArray>
#include <QImage>

namespace tavo {

// The picture of a PNG whose facts were read (ReadPngFacts): one inflatedHere
// (8-bit RGB or RGBA, as the shared thumbnail cache holds) inflated in one
// call and unfiltered here, as RGB888 with its ICC profile, its alpha left
// out as Qt's conversion leaves it; any other through Qt's reader. A null
// image when the pixels are damaged.
QImage ReadPngPicture(const QByteArray& png, const PngFacts& facts);

} // namespace tavo
