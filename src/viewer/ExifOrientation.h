#pragma once

#include <QImage>
#include <cstddef>

namespace tavo {

// The orientation tag (1 to 8) of an EXIF block as a JPEG's APP1 marker
// carries it ("Exif\0\0" and a TIFF structure); 1, upright, when the block has
// none or is not EXIF.
int ExifOrientation(const unsigned char* data, std::size_t size);

// Turns and mirrors a picture stored with the given EXIF orientation so that
// it shows upright, as a browser shows it.
void ShowUpright(QImage& picture, int orientation);

} // namespace tavo
