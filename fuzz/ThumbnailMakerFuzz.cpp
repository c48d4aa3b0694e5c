// A thumbnail made of a file: a JPEG at its DCT scale (a progressive one at
// 1/8 from its first scans, or from its EXIF thumbnail), a bitmap read
// whole, then reduced and encoded. The input's first byte picks the cell,
// the pixel ratio, the kind and whether a shared-cache entry is made too.
#include "FuzzSupport.h"

#include "core/base/AppError.h"
#include "core/thumbnails/ThumbnailMaker.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tavo;
    if (size < 1)
        return -1;
    const std::uint8_t choice = data[0];
    ++data, --size;
    const bool bitmap = (choice & 0x80) != 0;
    // Cells from 4 to 256 pixels, so every DCT scale is taken.
    const int side = 4 << (choice & 0x7);
    const QSize cell(side, (choice & 0x8) != 0 ? side / 2 : side);
    const qreal ratio = (choice & 0x10) != 0 ? 2.0 : 1.0;
    EntrySize entrySize;
    if ((choice & 0x20) != 0)
        entrySize = [](QSize upright) { return upright.scaled(64, 64, Qt::KeepAspectRatio); };
    const fuzz::File file = fuzz::MemoryFile(data, size);
    try {
        const Thumbnail thumbnail = MakeThumbnail(file.get(), bitmap, cell, ratio, {}, entrySize);
        fuzz::Check(thumbnail.jpeg.startsWith("\xff\xd8"), "a thumbnail is a JPEG");
        fuzz::Check(thumbnail.size.width() <= kMaxThumbnailSide && thumbnail.size.height() <= kMaxThumbnailSide,
            "a thumbnail is no larger than the largest side");
        fuzz::Check(
            thumbnail.size.width() <= cell.width() * ratio + 1 && thumbnail.size.height() <= cell.height() * ratio + 1,
            "a thumbnail fits its cell");
    } catch (const AppError&) {
    }
    return 0;
}
