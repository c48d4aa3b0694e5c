#include "core/thumbnails/ThumbnailMaker.h"

#include "core/base/AppError.h"
#include "core/pictures/BitmapDecoding.h"
#include "core/pictures/ExifOrientation.h"
#include "core/pictures/JpegDecoding.h"
#include "core/pictures/JpegErrors.h"
#include "core/thumbnails/ThumbnailReduction.h"

#include <QColorSpace>
#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <new>
#include <optional>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>
// After jpeglib.h: the message codes.
#include <jerror.h>

namespace tavo {
namespace {

constexpr int kQuality = 90;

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
// (stored orientation) and turns it upright; a null picture when stopped.
QImage ReduceJpeg(ScaledJpegReader& reader, int denominator, QSize targetUpright, const StopAsked& stop)
{
    const JpegFacts& facts = reader.Facts();
    const QSize scaled = ScaledJpegReader::ScaledSize(QSize(facts.width, facts.height), denominator);
    const QSize target = SwapsSides(facts.orientation) ? targetUpright.transposed() : targetUpright;
    BoxReducer reducer(scaled, target);
    bool stopped = false;
    const QSize decoded = reader.Decode(denominator, [&](const unsigned char* rgb, int y) {
        stopped = Asked(stop);
        if (!stopped)
            reducer.AddRow(rgb, y);
        return !stopped;
    });
    if (stopped)
        return QImage();
    if (decoded != scaled)
        throw AppError("JPEG scaled to an unexpected size");
    QImage picture = reducer.Result();
    ShowUpright(picture, facts.orientation);
    return picture;
}

// A progressive JPEG costs its first scans at 1/8 and nearly a full decode at
// any larger scale; the thumbnail its camera stored costs less than either
// and is used instead when it is large enough.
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
        const QSize mainTarget
            = ThumbnailSize(Upright(QSize(facts.width, facts.height), facts.orientation), cell, devicePixelRatio);
        if (!Covers(upright, mainTarget))
            return std::nullopt;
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
        return std::nullopt;
    }
}

// libjpeg writes into bytes we own, grown as they fill: nothing of libjpeg's
// to free, whichever way the encoder ends.
struct ByteDestination : jpeg_destination_mgr {
    QByteArray bytes;
};

constexpr qsizetype kFirstOutputBytes = qsizetype(16) << 10;

extern "C" {
static void StartOutput(j_compress_ptr info)
{
    auto* out = static_cast<ByteDestination*>(info->dest);
    out->bytes.resize(kFirstOutputBytes);
    out->next_output_byte = reinterpret_cast<JOCTET*>(out->bytes.data());
    out->free_in_buffer = std::size_t(out->bytes.size());
}

// Called when the bytes are full: doubles them.
static boolean GrowOutput(j_compress_ptr info)
{
    auto* out = static_cast<ByteDestination*>(info->dest);
    const qsizetype full = out->bytes.size();
    bool grown = true;
    try {
        out->bytes.resize(full * 2);
    } catch (const std::bad_alloc&) {
        grown = false;
    }
    // Outside the handler: the error leaves through longjmp.
    if (!grown)
        ERREXIT1(info, JERR_OUT_OF_MEMORY, 0);
    out->next_output_byte = reinterpret_cast<JOCTET*>(out->bytes.data()) + full;
    out->free_in_buffer = std::size_t(full);
    return TRUE;
}

static void EndOutput(j_compress_ptr info)
{
    auto* out = static_cast<ByteDestination*>(info->dest);
    out->bytes.resize(out->bytes.size() - qsizetype(out->free_in_buffer));
}
}

enum class Encoding { Done, Stopped, Failed };

// The encoder's steps, in a frame that holds no object with a destructor,
// since a libjpeg error leaves it through longjmp.
Encoding Compress(jpeg_compress_struct& info, const QImage& rgb, const QByteArray& profile, const StopAsked& stop,
    ByteDestination& out)
{
    auto* errors = reinterpret_cast<JpegErrors*>(info.err);
    if (setjmp(errors->jump))
        return Encoding::Failed;
    jpeg_create_compress(&info);
    info.dest = &out;
    info.image_width = JDIMENSION(rgb.width());
    info.image_height = JDIMENSION(rgb.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, kQuality, TRUE);
    jpeg_start_compress(&info, TRUE);
    if (!profile.isEmpty())
        jpeg_write_icc_profile(&info, reinterpret_cast<const JOCTET*>(profile.constData()), unsigned(profile.size()));
    while (info.next_scanline < info.image_height) {
        if (Asked(stop))
            return Encoding::Stopped;
        JSAMPROW row[] = { const_cast<JSAMPLE*>(rgb.constScanLine(int(info.next_scanline))) };
        jpeg_write_scanlines(&info, row, 1);
    }
    jpeg_finish_compress(&info);
    return Encoding::Done;
}

} // namespace

QSize ThumbnailSize(QSize upright, QSize cell, qreal devicePixelRatio)
{
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    auto side = [ratio](int cellSide) {
        if (cellSide <= 0)
            return kMaxThumbnailSide;
        return std::clamp(int(std::ceil(cellSide * ratio - 1e-9)), 1, kMaxThumbnailSide);
    };
    const QSize box(side(cell.width()), side(cell.height()));
    if (upright.width() <= box.width() && upright.height() <= box.height())
        return upright;
    const double scale = std::min(double(box.width()) / upright.width(), double(box.height()) / upright.height());
    return QSize(std::clamp(int(std::lround(upright.width() * scale)), 1, box.width()),
        std::clamp(int(std::lround(upright.height() * scale)), 1, box.height()));
}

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

Thumbnail MakeThumbnail(std::FILE* file, bool bitmap, QSize cell, qreal devicePixelRatio, const StopAsked& stop)
{
    if (bitmap)
        return MakeThumbnailOf(DecodeBitmap(file, kThumbnailDecodeMemory), cell, devicePixelRatio, stop);

    ScaledJpegReader reader(file, kThumbnailDecodeMemory);
    const JpegFacts& facts = reader.Facts();
    const QSize stored(facts.width, facts.height);
    QImage picture;
    if (facts.progressive) {
        if (std::optional<QImage> small = FromExifThumbnail(facts, cell, devicePixelRatio))
            picture = std::move(*small);
    }
    if (picture.isNull()) {
        const int denominator = ThumbnailScaleDenominator(stored, facts.orientation, cell, devicePixelRatio);
        const QSize target = ThumbnailSize(Upright(stored, facts.orientation), cell, devicePixelRatio);
        picture = ReduceJpeg(reader, denominator, target, stop);
        if (picture.isNull())
            return {};
    }
    return { EncodeThumbnail(picture, facts.colourProfile, stop), picture.size() };
}

Thumbnail MakeThumbnailOf(const QImage& upright, QSize cell, qreal devicePixelRatio, const StopAsked& stop)
{
    if (upright.isNull())
        throw AppError("No picture");
    const QImage small = BoxReducer::Reduce(upright, ThumbnailSize(upright.size(), cell, devicePixelRatio), stop);
    if (small.isNull())
        return {};
    return { EncodeThumbnail(
                 small, upright.colorSpace().isValid() ? upright.colorSpace().iccProfile() : QByteArray(), stop),
        small.size() };
}

QByteArray EncodeThumbnail(const QImage& rgb, const QByteArray& colourProfile, const StopAsked& stop)
{
    const QImage pixels = rgb.format() == QImage::Format_RGB888 ? rgb : rgb.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct info {};
    JpegErrors errors {};
    info.err = errors.Use();
    ByteDestination out {};
    out.init_destination = &StartOutput;
    out.empty_output_buffer = &GrowOutput;
    out.term_destination = &EndOutput;
    const Encoding result = Compress(info, pixels, colourProfile, stop, out);
    jpeg_destroy_compress(&info);
    if (result == Encoding::Failed)
        throw AppError("The thumbnail could not be encoded");
    return result == Encoding::Done ? std::move(out.bytes) : QByteArray();
}

} // namespace tavo
