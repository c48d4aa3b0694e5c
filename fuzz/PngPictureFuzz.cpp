// The shared cache's PNG reader: the chunks and their CRCs (PngFacts), then
// the pixels inflated and unfiltered (PngPicture), as the cache reads an
// entry of its size. A first byte with its low bit set makes every CRC right
// first. The pixels of a plain entry must be those libpng gives.
#include "FuzzSupport.h"

#include "core/thumbnails/PngFacts.h"
#include "core/thumbnails/PngPicture.h"

#include <QImage>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tavo;
    if (size < 1)
        return -1;
    QByteArray png(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    if ((data[0] & 1) != 0)
        png = fuzz::WithRightCrcs(png);
    const std::optional<PngFacts> facts = ReadPngFacts(png);
    if (!facts)
        return 0;
    fuzz::Check(!facts->pixels.empty() && !facts->size.isEmpty(), "a PNG's facts have pixels and a size");
    for (const auto& [at, length] : facts->pixels)
        fuzz::Check(at >= 0 && length >= 0 && at + length <= png.size(), "an IDAT lies within the bytes");
    // The shared cache takes no larger entry.
    if (facts->size.width() > 2048 || facts->size.height() > 2048)
        return 0;
    const QImage picture = ReadPngPicture(png, *facts);
    if (picture.isNull() || !facts->inflatedHere)
        return 0;
    fuzz::Check(picture.size() == facts->size && picture.format() == QImage::Format_RGB888,
        "a plain PNG gives an RGB888 picture of its size");
    QImage expected;
    fuzz::Check(expected.loadFromData(png, "PNG"), "libpng reads what we inflate");
    expected.convertTo(QImage::Format_RGB888);
    for (int y = 0; y < picture.height(); ++y)
        fuzz::Check(
            std::memcmp(picture.constScanLine(y), expected.constScanLine(y), std::size_t(picture.width()) * 3) == 0,
            "our unfiltered pixels are libpng's");
    return 0;
}
