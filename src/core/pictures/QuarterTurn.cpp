/*
 * Turns pictures by a quarter and mirrors them, copying whole pixels without touching their
 * channels. Quarter turns and diagonal mirrors swap the axes, so both go through Transposed, which
 * makes a new bitmap with the sides exchanged and picks the Transpose for the pixel's byte size;
 * two reverse flags tell the four results apart. MirrorInPlace keeps the sides and so works within
 * the picture's own rows.
 */
#include "core/pictures/QuarterTurn.h"

#include "core/pictures/BitmapMemory.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace tavo {

namespace {

// One pixel as raw bytes. It has no alignment needs, so a row of any depth can be viewed as an
// array of these and reversed pixel by pixel with the channel order intact.
template <int N> struct Pixel {
    unsigned char bytes[N];
};

// Source columns turned per band; a band's tiles of source stay in cache
// while the destination is written along its rows.
constexpr int kTile = 64;

// Writes every destination row from one source column:
//   destination(dx, dy) = source(reverseColumns ? W - 1 - dy : dy, reverseRows ? H - 1 - dx : dx).
template <int N>
void Transpose(
    const QImage& source, QImage& destination, bool reverseColumns, bool reverseRows, const TurnProgress& progress)
{
    const int w = source.width();
    const int h = source.height();
    const uchar* sourceBits = source.constBits();
    const qsizetype sourceLine = source.bytesPerLine();
    uchar* destinationBits = destination.bits();
    const qsizetype destinationLine = destination.bytesPerLine();

    // Each band fills up to 64 whole destination rows, tile by tile from left to right. A source
    // 100 wide gives rows 0 to 63, then 64 to 99, and progress hears 63 and 99.
    for (int dy0 = 0; dy0 < w; dy0 += kTile) {
        const int dy1 = std::min(dy0 + kTile, w);
        for (int dx0 = 0; dx0 < h; dx0 += kTile) {
            const int dx1 = std::min(dx0 + kTile, h);
            for (int dy = dy0; dy < dy1; ++dy) {
                const int sx = reverseColumns ? w - 1 - dy : dy;
                uchar* out = destinationBits + dy * destinationLine;
                const qsizetype step = reverseRows ? -sourceLine : sourceLine;
                // Starts at the source row that feeds column dx0. With reversed rows, h = 100 and
                // dx0 = 64, that is row 35, and the negative step climbs from there to row 0.
                const uchar* in
                    = sourceBits + qsizetype(sx) * N + qsizetype(reverseRows ? h - 1 - dx0 : dx0) * sourceLine;
                int dx = dx0;
                if constexpr (N == 3) {
                    // Three-byte pixels move as four bytes, the spare byte
                    // overwritten by the next pixel; the last pixel of a line,
                    // and every pixel of the last source column, move as three.
                    if (sx < w - 1) {
                        // The spare byte written at a tile's end lands in the next tile, which is
                        // filled later. At the line's end there may be no padding to take it: it
                        // could spoil the next row's first pixel, already written by an earlier
                        // tile, or pass the end of the bitmap. Reading four bytes needs a pixel to
                        // the right, hence the test on sx.
                        const int wide = dx1 == h ? dx1 - 1 : dx1;
                        for (; dx < wide; ++dx, in += step) {
                            std::uint32_t pixel;
                            std::memcpy(&pixel, in, 4);
                            std::memcpy(out + dx * 3, &pixel, 4);
                        }
                    }
                }
                for (; dx < dx1; ++dx, in += step)
                    std::memcpy(out + qsizetype(dx) * N, in, N);
            }
        }
        // Called once per band with the last finished destination row; every row up to it is
        // complete.
        if (progress)
            progress(dy1 - 1);
    }
}

QImage Transposed(const QImage& source, bool reverseColumns, bool reverseRows, const TurnProgress& progress)
{
    if (source.isNull())
        return QImage();
    const int depth = source.depth();
    if (depth % 8 != 0) {
        // One bit a pixel: turned as one byte a pixel with the same two colours.
        return Transposed(source.convertToFormat(QImage::Format_Indexed8), reverseColumns, reverseRows, progress);
    }
    QImage destination = NewBitmap(source.height(), source.width(), source.format());
    // Indexed pixels are copied as bare indices, so they mean nothing without the same table.
    destination.setColorTable(source.colorTable());
    // The axes change places, so the horizontal and vertical resolutions do too.
    destination.setDotsPerMeterX(source.dotsPerMeterY());
    destination.setDotsPerMeterY(source.dotsPerMeterX());
    switch (depth / 8) {
    case 1:
        Transpose<1>(source, destination, reverseColumns, reverseRows, progress);
        break;
    case 2:
        Transpose<2>(source, destination, reverseColumns, reverseRows, progress);
        break;
    case 3:
        Transpose<3>(source, destination, reverseColumns, reverseRows, progress);
        break;
    case 4:
        Transpose<4>(source, destination, reverseColumns, reverseRows, progress);
        break;
    case 8:
        Transpose<8>(source, destination, reverseColumns, reverseRows, progress);
        break;
    // Only 16-byte pixels are left among QImage's depths.
    default:
        Transpose<16>(source, destination, reverseColumns, reverseRows, progress);
        break;
    }
    return destination;
}

template <int N> void ReverseRow(uchar* row, int width)
{
    using P = Pixel<N>;
    P* left = reinterpret_cast<P*>(row);
    std::reverse(left, left + width);
}

} // namespace

// For a picture 3 wide and 2 high, the new top left pixel is the old top right one (2, 0)
// counterclockwise and the old bottom left one (0, 1) clockwise.
QImage QuarterTurn(const QImage& picture, TurnDirection direction, const TurnProgress& progress)
{
    // Counterclockwise, destination row dy comes from source column W - 1 - dy;
    // clockwise, destination column dx comes from source row H - 1 - dx.
    if (direction == TurnDirection::CounterClockwise)
        return Transposed(picture, true, false, progress);
    return Transposed(picture, false, true, progress);
}

// Reversing neither axis mirrors across the line from top left to bottom right; reversing both
// mirrors across the other one, so the old bottom right pixel comes to the top left.
QImage MirrorDiagonally(const QImage& picture, Diagonal diagonal)
{
    const bool anti = diagonal == Diagonal::Anti;
    return Transposed(picture, anti, anti, {});
}

void MirrorInPlace(QImage& picture, bool horizontal, bool vertical)
{
    if (picture.isNull() || (!horizontal && !vertical))
        return;
    // Pixels smaller than a byte cannot be swapped as bytes, so Qt mirrors these.
    if (picture.depth() % 8 != 0) {
        picture = std::move(picture).mirrored(horizontal, vertical);
        return;
    }
    const int w = picture.width();
    const int h = picture.height();
    if (horizontal) {
        for (int y = 0; y < h; ++y) {
            // If the pixels are shared with another QImage, scanLine first gives this one its own
            // copy, so the other stays unchanged.
            uchar* row = picture.scanLine(y);
            switch (picture.depth() / 8) {
            case 1:
                ReverseRow<1>(row, w);
                break;
            case 2:
                ReverseRow<2>(row, w);
                break;
            case 3:
                ReverseRow<3>(row, w);
                break;
            case 4:
                ReverseRow<4>(row, w);
                break;
            case 8:
                ReverseRow<8>(row, w);
                break;
            default:
                ReverseRow<16>(row, w);
                break;
            }
        }
    }
    if (vertical) {
        // Covers the pixels only, without the padding at the end of a line.
        const qsizetype line = qsizetype(w) * (picture.depth() / 8);
        std::vector<uchar> spare(static_cast<std::size_t>(line));
        // Swaps rows from the outside in through one spare row. With 5 rows, 0 and 4 then 1 and 3
        // change places, and row 2 stays.
        for (int top = 0, bottom = h - 1; top < bottom; ++top, --bottom) {
            std::memcpy(spare.data(), picture.scanLine(top), spare.size());
            std::memcpy(picture.scanLine(top), picture.scanLine(bottom), spare.size());
            std::memcpy(picture.scanLine(bottom), spare.data(), spare.size());
        }
    }
}

} // namespace tavo
