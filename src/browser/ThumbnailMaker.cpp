/*
 * Turns a picture file or a decoded image into a small JPEG sized for a cell at the screen's pixel
 * density. Bitmaps are decoded first and then reduced; JPEGs are decoded at the coarsest scale
 * that still covers the target, or, when progressive, taken from their EXIF thumbnail if that is
 * large enough. Target sizes are worked out for the upright picture, but JPEG rows arrive in
 * stored orientation, so targets are transposed on the way in and the result is turned at the end.
 * EncodeThumbnail is the last step on every path.
 */
#include "browser/ThumbnailMaker.h"

#include "browser/ThumbnailReduction.h"
#include "platform/AppError.h"
#include "viewer/BitmapDecoding.h"
#include "viewer/ExifOrientation.h"
#include "viewer/JpegDecoding.h"

#include <QColorSpace>
#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdlib>
#include <optional>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

namespace tavo {
namespace {

constexpr int kQuality = 90;

// EXIF orientations 5 to 8 include a quarter turn, so a picture stored as 4000 by 3000 stands
// upright as 3000 by 4000.
bool SwapsSides(int orientation)
{
    return orientation >= 5 && orientation <= 8;
}

QSize Upright(QSize stored, int orientation)
{
    return SwapsSides(orientation) ? stored.transposed() : stored;
}

bool Covers(QSize size, QSize target)
{
    return size.width() >= target.width() && size.height() >= target.height();
}

// Reads the JPEG's rows at 1/denominator into a thumbnail of target size
// (stored orientation) and turns it upright.
QImage ReduceJpeg(ScaledJpegReader& reader, int denominator, QSize targetUpright)
{
    const JpegFacts& facts = reader.Facts();
    const QSize scaled = ScaledJpegReader::ScaledSize(QSize(facts.width, facts.height), denominator);
    const QSize target = SwapsSides(facts.orientation) ? targetUpright.transposed() : targetUpright;
    BoxReducer reducer(scaled, target);
    const QSize decoded = reader.Decode(denominator, [&reducer](const unsigned char* rgb, int y) {
        reducer.AddRow(rgb, y);
        return true;
    });
    // The reducer was laid out for this size before the first row arrived, so its result counts
    // only if the decoder delivered exactly that.
    if (decoded != scaled)
        throw AppError("JPEG scaled to an unexpected size");
    QImage picture = reducer.Result();
    ShowUpright(picture, facts.orientation);
    return picture;
}

// A progressive JPEG costs nearly a full decode at any scale; the thumbnail
// its camera stored is used instead when it is large enough.
std::optional<QImage> FromExifThumbnail(const JpegFacts& facts, QSize cell, qreal devicePixelRatio)
{
    const QByteArray stored
        = ExifThumbnail(reinterpret_cast<const unsigned char*>(facts.exif.constData()), std::size_t(facts.exif.size()));
    if (stored.isEmpty())
        return std::nullopt;
    try {
        ScaledJpegReader reader(reinterpret_cast<const unsigned char*>(stored.constData()), std::size_t(stored.size()),
            kThumbnailDecodeMemory);
        const QSize upright = Upright(QSize(reader.Facts().width, reader.Facts().height), facts.orientation);
        // The stored thumbnail must be at least as large as what the main picture would give. If
        // that is 320 by 240, a stored 160 by 120 is refused and the main picture is decoded
        // instead.
        const QSize mainTarget
            = ThumbnailSize(Upright(QSize(facts.width, facts.height), facts.orientation), cell, devicePixelRatio);
        if (!Covers(upright, mainTarget))
            return std::nullopt;
        // Computed again from the thumbnail's own size, whose proportions may differ from the main
        // picture's.
        const QSize target = ThumbnailSize(upright, cell, devicePixelRatio);
        BoxReducer reducer(QSize(reader.Facts().width, reader.Facts().height),
            SwapsSides(facts.orientation) ? target.transposed() : target);
        reader.Decode(1, [&reducer](const unsigned char* rgb, int y) {
            reducer.AddRow(rgb, y);
            return true;
        });
        QImage picture = reducer.Result();
        // The camera stores its thumbnail the way it stores the picture.
        ShowUpright(picture, facts.orientation);
        return picture;
    } catch (const AppError&) {
        // An unreadable stored thumbnail is no error for the picture: MakeThumbnail goes on to
        // decode the main image.
        return std::nullopt;
    }
}

struct JpegErrorJump {
    jpeg_error_mgr manager; // first, so libjpeg's pointer is ours too
    std::jmp_buf jump;
};

extern "C" {
// Replaces libjpeg's default error exit, which would end the process, with a jump back into
// Compress.
static void LeaveEncoding(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegErrorJump*>(info->err)->jump, 1);
}
static void IgnoreEncoderOutput(j_common_ptr) { }
}

// The encoder's steps, in a frame that holds no object with a destructor,
// since a libjpeg error leaves it through longjmp.
bool Compress(
    jpeg_compress_struct& info, const QImage& rgb, const QByteArray& profile, unsigned char** out, unsigned long* size)
{
    auto* errors = reinterpret_cast<JpegErrorJump*>(info.err);
    // Returns 0 on the first pass and nonzero when LeaveEncoding jumps back, which ends the
    // encoding with false.
    if (setjmp(errors->jump))
        return false;
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, out, size);
    info.image_width = JDIMENSION(rgb.width());
    info.image_height = JDIMENSION(rgb.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space set above and would overwrite a quality set
    // earlier, so the order of these calls matters.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, kQuality, TRUE);
    jpeg_start_compress(&info, TRUE);
    // libjpeg accepts the profile only after the start of compression and before the first row.
    if (!profile.isEmpty())
        jpeg_write_icc_profile(&info, reinterpret_cast<const JOCTET*>(profile.constData()), unsigned(profile.size()));
    while (info.next_scanline < info.image_height) {
        // Rows are passed one by one because QImage pads each to a multiple of four bytes: 5
        // pixels take 15 bytes but occupy 16. libjpeg advances next_scanline itself.
        JSAMPROW row[] = { const_cast<JSAMPLE*>(rgb.constScanLine(int(info.next_scanline))) };
        jpeg_write_scanlines(&info, row, 1);
    }
    jpeg_finish_compress(&info);
    return true;
}

} // namespace

// Fits the picture into the cell, measured in device pixels, without ever enlarging it. For 4000
// by 3000 in a 160 by 160 cell at ratio 1.5 the box is 240 by 240 (if the cap allows), the scale
// is 0.06 and the result 240 by 180. A cell side of 0 or less means the largest side allowed.
QSize ThumbnailSize(QSize upright, QSize cell, qreal devicePixelRatio)
{
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    auto side = [ratio](int cellSide) {
        if (cellSide <= 0)
            return kMaxThumbnailSide;
        // The tiny subtraction absorbs floating-point error: 100 * 1.1 comes out just above 110
        // and would otherwise round up to 111.
        return std::clamp(int(std::ceil(cellSide * ratio - 1e-9)), 1, kMaxThumbnailSide);
    };
    const QSize box(side(cell.width()), side(cell.height()));
    if (upright.width() <= box.width() && upright.height() <= box.height())
        return upright;
    const double scale = std::min(double(box.width()) / upright.width(), double(box.height()) / upright.height());
    // A very flat picture keeps at least one pixel: 5000 by 10 scaled by 0.02 would have a height
    // of 0.
    return QSize(std::clamp(int(std::lround(upright.width() * scale)), 1, box.width()),
        std::clamp(int(std::lround(upright.height() * scale)), 1, box.height()));
}

// Tries the coarsest scale first, since it is the cheapest to decode. For 1000 by 750 and a target
// of 160 by 120, an eighth is only about 125 wide, so the answer is 4. With 1 the picture is
// decoded in full, even if it is smaller than the cell.
int ThumbnailScaleDenominator(QSize stored, int orientation, QSize cell, qreal devicePixelRatio)
{
    const QSize upright = Upright(stored, orientation);
    const QSize target = ThumbnailSize(upright, cell, devicePixelRatio);
    for (const int denominator : { 8, 4, 2 }) {
        if (Covers(ScaledJpegReader::ScaledSize(upright, denominator), target))
            return denominator;
    }
    return 1;
}

Thumbnail MakeThumbnail(std::FILE* file, bool bitmap, QSize cell, qreal devicePixelRatio)
{
    if (bitmap)
        return MakeThumbnailOf(DecodeBitmap(file, kThumbnailDecodeMemory), cell, devicePixelRatio);

    ScaledJpegReader reader(file, kThumbnailDecodeMemory);
    const JpegFacts& facts = reader.Facts();
    const QSize stored(facts.width, facts.height);
    QImage picture;
    if (facts.progressive) {
        if (std::optional<QImage> small = FromExifThumbnail(facts, cell, devicePixelRatio))
            picture = std::move(*small);
    }
    // Still null for a baseline JPEG, and for a progressive one without a usable stored thumbnail.
    if (picture.isNull()) {
        const int denominator = ThumbnailScaleDenominator(stored, facts.orientation, cell, devicePixelRatio);
        const QSize target = ThumbnailSize(Upright(stored, facts.orientation), cell, devicePixelRatio);
        picture = ReduceJpeg(reader, denominator, target);
    }
    return { EncodeThumbnail(picture, facts.colourProfile), picture.size() };
}

Thumbnail MakeThumbnailOf(const QImage& upright, QSize cell, qreal devicePixelRatio)
{
    if (upright.isNull())
        throw AppError("No picture");
    const QImage small = BoxReducer::Reduce(upright, ThumbnailSize(upright.size(), cell, devicePixelRatio));
    // The profile is read from the source image, so it does not depend on the reduction carrying
    // it over.
    return { EncodeThumbnail(small, upright.colorSpace().isValid() ? upright.colorSpace().iccProfile() : QByteArray()),
        small.size() };
}

QByteArray EncodeThumbnail(const QImage& rgb, const QByteArray& colourProfile)
{
    // Compress announces three bytes per pixel in RGB order, so any other format has to be
    // converted first.
    const QImage pixels = rgb.format() == QImage::Format_RGB888 ? rgb : rgb.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct info {};
    JpegErrorJump errors {};
    // jpeg_std_error fills in every handler, so the two replacements must come after it.
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = &LeaveEncoding;
    errors.manager.output_message = &IgnoreEncoderOutput;
    unsigned char* out = nullptr;
    unsigned long size = 0;
    const bool ok = Compress(info, pixels, colourProfile, &out, &size);
    jpeg_destroy_compress(&info);
    // The bytes are copied before libjpeg's malloc'ed buffer is freed, and the error is thrown
    // only after the cleanup.
    QByteArray bytes = ok ? QByteArray(reinterpret_cast<const char*>(out), qsizetype(size)) : QByteArray();
    std::free(out);
    if (!ok)
        throw AppError("The thumbnail could not be encoded");
    return bytes;
}

} // namespace tavo
