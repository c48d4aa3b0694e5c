/*
 * Reads the thumbnail and the orientation from a block of EXIF data, and turns a picture upright
 * by that orientation. Both readers parse the block anew through LoadExif and own the result only
 * until they return. A block that cannot be used gives an empty array or orientation 1, which
 * ShowUpright leaves alone.
 */
#include "core/pictures/ExifOrientation.h"

#include "core/pictures/QuarterTurn.h"

#include <cstring>
#include <libexif/exif-data.h>
#include <memory>

namespace tavo {

namespace {

using ExifPointer = std::unique_ptr<ExifData, void (*)(ExifData*)>;

ExifPointer LoadExif(const unsigned char* data, std::size_t size)
{
    static const unsigned char kHeader[] = { 'E', 'x', 'i', 'f', 0, 0 };
    // An APP1 marker can also hold XMP; only EXIF is parsed.
    if (data == nullptr || size < sizeof kHeader || std::memcmp(data, kHeader, sizeof kHeader) != 0)
        return ExifPointer(nullptr, &exif_data_unref);
    ExifPointer exif(exif_data_new(), &exif_data_unref);
    if (!exif)
        return exif;
    // Read the tags as stored: nothing is added or mended.
    exif_data_unset_option(exif.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    // The option has to be cleared before this call, since loading is what would apply it.
    exif_data_load_data(exif.get(), data, static_cast<unsigned int>(size));
    return exif;
}

} // namespace

QByteArray ExifThumbnail(const unsigned char* data, std::size_t size)
{
    const ExifPointer exif = LoadExif(data, size);
    if (!exif || exif->data == nullptr || exif->size == 0)
        return {};
    // The bytes are copied, because the EXIF data that owns them is released on return.
    return QByteArray(reinterpret_cast<const char*>(exif->data), qsizetype(exif->size));
}

int ExifOrientation(const unsigned char* data, std::size_t size)
{
    const ExifPointer exif = LoadExif(data, size);
    if (!exif)
        return 1;
    ExifEntry* entry = exif_content_get_entry(exif->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
    // A SHORT takes two bytes, so format and size are checked before exif_get_short reads them.
    if (entry == nullptr || entry->format != EXIF_FORMAT_SHORT || entry->components < 1 || entry->size < 2)
        return 1;
    // The block names its own byte order: 00 06 is 6 with the high byte first, but 1536 with the
    // low byte first, which is out of range and gives 1.
    const int orientation = exif_get_short(entry->data, exif_data_get_byte_order(exif.get()));
    return orientation >= 1 && orientation <= 8 ? orientation : 1;
}

void ShowUpright(QImage& picture, int orientation)
{
    // Orientations 2 to 4 keep width and height and are done in place. 5 to 8 swap them, 4000 x
    // 3000 becoming 3000 x 4000, so the picture is replaced by a new one.
    switch (orientation) {
    case 2:
        MirrorInPlace(picture, true, false);
        break;
    case 3:
        MirrorInPlace(picture, true, true);
        break;
    case 4:
        MirrorInPlace(picture, false, true);
        break;
    case 5:
        picture = MirrorDiagonally(picture, Diagonal::Main);
        break;
    case 6:
        picture = QuarterTurn(picture, TurnDirection::Clockwise);
        break;
    case 7:
        picture = MirrorDiagonally(picture, Diagonal::Anti);
        break;
    case 8:
        picture = QuarterTurn(picture, TurnDirection::CounterClockwise);
        break;
    default:
        break;
    }
}

} // namespace tavo
