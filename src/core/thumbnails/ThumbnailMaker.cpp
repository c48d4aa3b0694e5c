#include "core/thumbnails/ThumbnailMaker.h"

#include "core/base/AppError.h"
#include "core/pictures/BitmapDecoding.h"
#include "core/pictures/BoxReducer.h"
#include "core/pictures/ExifOrientation.h"
#include "core/pictures/JpegDecoding.h"
#include "core/pictures/JpegErrors.h"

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

// What a decode gives: the thumbnail, and beside it the shared cache's entry
// when one was asked for (both upright).
struct Reduced {
    QImage thumbnail;
    QImage entry;
};

// Reads the JPEG's rows at 1/denominator into a thumbnail of target size
// (and an entry of entryUpright, when not empty) and turns them upright from
// orientation; a null thumbnail when stopped.
Reduced ReduceJpeg(ScaledJpegReader& reader, int denominator, int orientation, QSize targetUpright, QSize entryUpright,
    const StopAsked& stop)
{
    const JpegFacts& facts = reader.Facts();
    const QSize scaled = ScaledJpegReader::ScaledSize(QSize(facts.width, facts.height), denominator);
    const auto stored
        = [orientation](QSize upright) { return SwapsSides(orientation) ? upright.transposed() : upright; };
    BoxReducer reducer(scaled, stored(targetUpright));
    // A cell of about the entry's size (the usual one and the large entry
    // are both 256 wide) needs one reduction for both, not two.
    const bool entryIsThumbnail = entryUpright == targetUpright;
    std::optional<BoxReducer> entry;
    if (!entryUpright.isEmpty() && !entryIsThumbnail)
        entry.emplace(scaled, stored(entryUpright));
    bool stopped = false;
    const QSize decoded = reader.Decode(denominator, [&](const unsigned char* rgb, int y) {
        stopped = Asked(stop);
        if (!stopped) {
            reducer.AddRow(rgb, y);
            if (entry)
                entry->AddRow(rgb, y);
        }
        return !stopped;
    });
    if (stopped)
        return {};
    if (decoded != scaled)
        throw AppError("JPEG scaled to an unexpected size");
    Reduced reduced { reducer.Result(), entry ? entry->Result() : QImage() };
    ShowUpright(reduced.thumbnail, orientation);
    if (entry)
        ShowUpright(reduced.entry, orientation);
    else if (entryIsThumbnail)
        reduced.entry = reduced.thumbnail;
    return reduced;
}

// A progressive JPEG costs its first scans at 1/8 and nearly a full decode at
// any larger scale; the thumbnail its camera stored costs less than either
// and is used instead when it is large enough for the thumbnail and the entry.
std::optional<Reduced> FromExifThumbnail(const JpegFacts& facts, QSize cell, qreal devicePixelRatio, QSize entryUpright)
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
        if (!Covers(upright, mainTarget) || !Covers(upright, entryUpright))
            return std::nullopt;
        const QSize target = ThumbnailSize(upright, cell, devicePixelRatio);
        const QSize entry = entryUpright.isEmpty() ? QSize() : ThumbnailSize(upright, entryUpright, 1);
        // The camera stores its thumbnail the way it stores the picture.
        return ReduceJpeg(reader, 1, facts.orientation, target, entry, {});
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
// Sizes the bytes; no exception may leave through libjpeg's C frames, so a
// failed allocation leaves as libjpeg's error, through longjmp, outside the
// handler.
static void ResizeOutput(j_compress_ptr info, qsizetype size)
{
    auto* out = static_cast<ByteDestination*>(info->dest);
    bool resized = true;
    try {
        out->bytes.resize(size);
    } catch (const std::bad_alloc&) {
        resized = false;
    }
    if (!resized)
        ERREXIT1(info, JERR_OUT_OF_MEMORY, 0);
}

static void StartOutput(j_compress_ptr info)
{
    auto* out = static_cast<ByteDestination*>(info->dest);
    ResizeOutput(info, kFirstOutputBytes);
    out->next_output_byte = reinterpret_cast<JOCTET*>(out->bytes.data());
    out->free_in_buffer = std::size_t(out->bytes.size());
}

// Called when the bytes are full: doubles them.
static boolean GrowOutput(j_compress_ptr info)
{
    auto* out = static_cast<ByteDestination*>(info->dest);
    const qsizetype full = out->bytes.size();
    ResizeOutput(info, full * 2);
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

namespace {

// The smallest DCT scale whose result still covers every target.
int DenominatorCovering(QSize upright, std::initializer_list<QSize> targets)
{
    for (const int denominator : { 8, 4, 2 }) {
        const QSize scaled = ScaledJpegReader::ScaledSize(upright, denominator);
        if (std::all_of(targets.begin(), targets.end(), [scaled](QSize target) { return Covers(scaled, target); }))
            return denominator;
    }
    return 1;
}

// The entry's size for a picture of that upright size; empty when none is
// wanted. Never larger than the picture.
QSize EntryFor(const EntrySize& entrySize, QSize upright)
{
    if (!entrySize)
        return {};
    const QSize entry = entrySize(upright);
    return entry.isEmpty() ? QSize() : entry.boundedTo(upright);
}

} // namespace

int ThumbnailScaleDenominator(QSize stored, int orientation, QSize cell, qreal devicePixelRatio)
{
    const QSize upright = Upright(stored, orientation);
    return DenominatorCovering(upright, { ThumbnailSize(upright, cell, devicePixelRatio) });
}

Thumbnail MakeThumbnail(
    std::FILE* file, bool bitmap, QSize cell, qreal devicePixelRatio, const StopAsked& stop, const EntrySize& entrySize)
{
    if (bitmap) {
        const QImage picture = DecodeBitmap(file, kThumbnailDecodeMemory);
        Thumbnail thumbnail = MakeThumbnailOf(picture, cell, devicePixelRatio, stop);
        const QSize entry = EntryFor(entrySize, picture.size());
        if (!thumbnail.jpeg.isEmpty() && !entry.isEmpty())
            thumbnail.entry = BoxReducer::Reduce(picture, entry, stop);
        return thumbnail;
    }

    ScaledJpegReader reader(file, kThumbnailDecodeMemory);
    const JpegFacts& facts = reader.Facts();
    const QSize stored(facts.width, facts.height);
    const QSize upright = Upright(stored, facts.orientation);
    const QSize entry = EntryFor(entrySize, upright);
    std::optional<Reduced> reduced;
    if (facts.progressive)
        reduced = FromExifThumbnail(facts, cell, devicePixelRatio, entry);
    if (!reduced) {
        const QSize target = ThumbnailSize(upright, cell, devicePixelRatio);
        reduced = ReduceJpeg(
            reader, DenominatorCovering(upright, { target, entry }), facts.orientation, target, entry, stop);
        if (reduced->thumbnail.isNull())
            return {};
    }
    Thumbnail thumbnail { EncodeThumbnail(reduced->thumbnail, facts.colourProfile, stop), reduced->thumbnail.size(),
        std::move(reduced->entry) };
    // The entry may be the thumbnail's own pixels: held once, they take the
    // colour space below without a copy.
    reduced.reset();
    if (thumbnail.jpeg.isEmpty())
        return {};
    if (!thumbnail.entry.isNull() && !facts.colourProfile.isEmpty())
        thumbnail.entry.setColorSpace(QColorSpace::fromIccProfile(facts.colourProfile));
    return thumbnail;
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
