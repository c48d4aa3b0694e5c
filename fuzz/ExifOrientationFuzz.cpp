// An EXIF block as a JPEG's APP1 marker carries it: its orientation is one
// of the eight, its thumbnail lies within the block, and a picture shown
// upright by it has its sides in the orientation's order.
#include "FuzzSupport.h"

#include "core/pictures/ExifOrientation.h"

#include <QImage>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tavo;
    const int orientation = ExifOrientation(data, size);
    fuzz::Check(orientation >= 1 && orientation <= 8, "an orientation is one of the eight");
    const QByteArray thumbnail = ExifThumbnail(data, size);
    fuzz::Check(thumbnail.size() <= qsizetype(size), "a thumbnail lies within the block");
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ShowUpright(picture, orientation);
    fuzz::Check(picture.size() == (orientation >= 5 ? QSize(2, 3) : QSize(3, 2)), "upright sides");
    return 0;
}
