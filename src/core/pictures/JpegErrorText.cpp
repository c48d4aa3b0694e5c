/*
 * Turns what is known of a fatal libjpeg error into the text the user reads. JpegErrorText has
 * Words choose the sentence and puts libjpeg's number after it. Words tries the codes with a text
 * of their own first, then an early end of the file, then unsupported storage, and calls the rest
 * damage. For a file that is no JPEG, PictureKindOf compares its first bytes with known
 * signatures.
 */
#include "core/pictures/JpegErrorText.h"

#include "core/base/Translation.h"
#include "core/pictures/BitmapMemory.h"

#include <QCoreApplication>
#include <cstdio>
// jpeglib.h needs FILE and size_t declared first.
#include <jerror.h>
#include <jpeglib.h>

namespace tavo {

namespace {

bool StartsWith(const std::string& bytes, const std::string& prefix)
{
    // compare clips its range to the bytes there are, so a start shorter than the prefix simply
    // differs.
    return bytes.compare(0, prefix.size(), prefix) == 0;
}

// Pictures stored in a way libjpeg was built without or never reads.
bool IsUnsupportedKind(int code)
{
    switch (code) {
    case JERR_ARITH_NOTIMPL:
    case JERR_BAD_PRECISION:
    case JERR_CCIR601_NOTIMPL:
    case JERR_COMPONENT_COUNT:
    case JERR_CONVERSION_NOTIMPL:
    case JERR_FRACT_SAMPLE_NOTIMPL:
    case JERR_NOT_COMPILED:
    case JERR_NOTIMPL:
    case JERR_SOF_UNSUPPORTED:
        return true;
    default:
        return false;
    }
}

std::string Words(const JpegFailure& failure)
{
    const std::string kind = PictureKindOf(failure.start);
    switch (failure.code) {
    case JERR_INPUT_EMPTY:
        return QCoreApplication::translate("JpegErrorText", "This file is empty: it holds no picture").toStdString();
    case JERR_NO_SOI:
        return kind.empty()
            ? QCoreApplication::translate("JpegErrorText", "This file is not a JPEG picture").toStdString()
            : FillIn(QCoreApplication::translate("JpegErrorText", "This file is not a JPEG picture but a %1 picture"),
                { kind });
    case JERR_IMAGE_TOO_BIG:
        return PictureTooLargeText(failure.width, failure.height);
    case JERR_OUT_OF_MEMORY:
    case JERR_NO_BACKING_STORE: // what libjpeg says past its memory limit
        return QCoreApplication::translate("JpegErrorText", "There is not enough memory to open this picture")
            .toStdString();
    default:
        break;
    }
    // Comes before the unsupported kinds, so a file cut short is reported as such even when the
    // code is one of those.
    if (failure.endedEarly)
        return FillIn(QCoreApplication::translate(
                          "JpegErrorText", "This JPEG file ends early, after %1 bytes, before its picture data"),
            { std::to_string(failure.offset) });
    if (IsUnsupportedKind(failure.code))
        return QCoreApplication::translate(
            "JpegErrorText", "This JPEG picture is stored in a way this program cannot read")
            .toStdString();
    return FillIn(QCoreApplication::translate("JpegErrorText", "This JPEG file is damaged at byte %1"),
        { std::to_string(failure.offset) });
}

} // namespace

std::string PictureKindOf(const std::string& start)
{
    if (StartsWith(start, "\x89PNG\r\n\x1a\n"))
        return "PNG";
    if (StartsWith(start, "GIF87a") || StartsWith(start, "GIF89a"))
        return "GIF";
    if (StartsWith(start, "BM"))
        return "BMP";
    // The lengths are given because each signature holds a zero byte, where a plain literal would
    // end: the second would shrink to "MM".
    if (StartsWith(start, std::string("II*\0", 4)) || StartsWith(start, std::string("MM\0*", 4)))
        return "TIFF";
    // Bytes 4 to 7 hold the RIFF size and are skipped. The length test comes first because compare
    // throws when its start lies past the end.
    if (start.size() >= 12 && StartsWith(start, "RIFF") && start.compare(8, 4, "WEBP") == 0)
        return "WebP";
    return std::string();
}

std::string JpegErrorText(const JpegFailure& failure)
{
    // The sentences from Words carry no full stop: this pattern adds it.
    return FillIn(QCoreApplication::translate("JpegErrorText", "%1. JPEG error #%2"),
        { Words(failure), std::to_string(failure.code) });
}

} // namespace tavo
