#pragma once

#include <QByteArray>
#include <QImage>
#include <cstddef>

namespace tavo {

// The orientation tag (1 to 8) of an EXIF block as a JPEG's APP1 marker
// carries it ("Exif\0\0" and a TIFF structure); 1, upright, when the block has
// none or is not EXIF.
int ExifOrientation(const unsigned char* data, std::size_t size);

// The JPEG thumbnail an EXIF block carries in its second directory, empty
// when it has none.
QByteArray ExifThumbnail(const unsigned char* data, std::size_t size);

// Turns and mirrors a picture stored with the given EXIF orientation so that
// it shows upright, as a browser shows it.
void ShowUpright(QImage& picture, int orientation);

} // namespace tavo
