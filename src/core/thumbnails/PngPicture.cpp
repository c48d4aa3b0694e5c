/*
 * Turns a PNG's bytes into a QImage, guided by offsets and lengths already gathered in PngFacts.
 * Pictures outside the fast path go whole to Qt. Otherwise the image data is inflated into one
 * buffer, each row is unfiltered there from the top down, and its colour bytes are copied out. The
 * unfiltered rows stay in that buffer because each is the reference for the next. The colour
 * profile comes last, and a bad one does not lose the picture.
 */
#include "core/thumbnails/PngPicture.h"

#include <QColorSpace>
#include <cstdlib>
#include <cstring>
#include <libdeflate.h>
#include <memory>
#include <vector>
#include <zlib.h>

namespace tavo {
namespace {

// The largest picture inflated here; a larger one goes to Qt's reader.
constexpr qint64 kMaxPixels = qint64(4096) * 4096;
// The largest colour profile taken.
constexpr uLong kMaxProfile = uLong(4) << 20;

struct DecompressorFree {
    void operator()(libdeflate_decompressor* decompressor) const { libdeflate_free_decompressor(decompressor); }
};

// Picks the neighbour nearest to left + up - upLeft; ties go to left, then up, an order decoding
// depends on. For 10, 20 and 15 the guess is 15, so upLeft wins.
int Paeth(int left, int up, int upLeft)
{
    const int guess = left + up - upLeft;
    const int toLeft = std::abs(guess - left);
    const int toUp = std::abs(guess - up);
    const int toUpLeft = std::abs(guess - upLeft);
    if (toLeft <= toUp && toLeft <= toUpLeft)
        return left;
    return toUp <= toUpLeft ? up : upLeft;
}

// Undoes a row's filter in place, given the row above (zeros for the first);
// false for a filter the standard does not define.
bool Unfilter(unsigned char filter, unsigned char* row, const unsigned char* above, std::size_t size, int channels)
{
    const std::size_t c = std::size_t(channels);
    switch (filter) {
    case 0:
        return true;
    // The first pixel has no left neighbour and stays as stored. Going forwards matters: row[i -
    // c] must already be restored.
    case 1:
        for (std::size_t i = c; i < size; ++i)
            row[i] = static_cast<unsigned char>(row[i] + row[i - c]);
        return true;
    case 2:
        for (std::size_t i = 0; i < size; ++i)
            row[i] = static_cast<unsigned char>(row[i] + above[i]);
        return true;
    // The sum is taken as int before halving: 200 and 100 give 150, where a byte sum would wrap to
    // 44 and give 22.
    case 3:
        for (std::size_t i = 0; i < size; ++i)
            row[i] = static_cast<unsigned char>(row[i] + ((i >= c ? row[i - c] : 0) + above[i]) / 2);
        return true;
    case 4:
        for (std::size_t i = 0; i < size; ++i)
            row[i] = static_cast<unsigned char>(
                row[i] + (i >= c ? Paeth(row[i - c], above[i], above[i - c]) : Paeth(0, above[i], 0)));
        return true;
    default:
        return false;
    }
}

// The iCCP chunk's profile: its name, the compression method, the profile
// compressed; an invalid colour space when there is none or it is damaged.
QColorSpace ProfileOf(const QByteArray& png, const PngFacts& facts)
{
    const auto [at, length] = facts.profile;
    const char* data = png.constData() + at;
    const void* end = std::memchr(data, '\0', std::size_t(length));
    if (length == 0 || end == nullptr)
        return {};
    // Skips the name's terminator and the compression method byte: an 11-letter name puts the
    // compressed data at 13.
    const qsizetype compressed = qsizetype(static_cast<const char*>(end) - data) + 2;
    if (compressed > length)
        return {};
    QByteArray profile(qsizetype(kMaxProfile), Qt::Uninitialized);
    uLongf size = kMaxProfile;
    // A profile that inflates past kMaxProfile fails here too, for want of room.
    if (uncompress(reinterpret_cast<Bytef*>(profile.data()), &size, reinterpret_cast<const Bytef*>(data + compressed),
            uLong(length - compressed))
        != Z_OK)
        return {};
    profile.truncate(qsizetype(size));
    return QColorSpace::fromIccProfile(profile);
}

} // namespace

QImage ReadPngPicture(const QByteArray& png, const PngFacts& facts)
{
    const qint64 pixels = qint64(facts.size.width()) * facts.size.height();
    if (!facts.inflatedHere || pixels > kMaxPixels) {
        QImage picture;
        picture.loadFromData(png, "PNG");
        return picture;
    }
    // The pixels' zlib stream: in place when one chunk holds it, as ours do.
    QByteArray joined;
    if (facts.pixels.size() > 1)
        for (const auto& [at, length] : facts.pixels)
            joined.append(png.constData() + at, length);
    // Relies on at least one pixel chunk being listed.
    const char* stream = joined.isEmpty() ? png.constData() + facts.pixels.front().first : joined.constData();
    const std::size_t streamSize
        = joined.isEmpty() ? std::size_t(facts.pixels.front().second) : std::size_t(joined.size());
    const int channels = facts.alpha ? 4 : 3;
    const std::size_t rowSize = std::size_t(facts.size.width()) * std::size_t(channels);
    const std::size_t rows = std::size_t(facts.size.height());
    // Each row after its filter's byte.
    std::vector<unsigned char> raw(rows * (rowSize + 1));
    const std::unique_ptr<libdeflate_decompressor, DecompressorFree> decompressor(libdeflate_alloc_decompressor());
    // With no place given for the actual size, libdeflate succeeds only if the stream fills raw
    // exactly, so a short one fails too.
    if (!decompressor
        || libdeflate_zlib_decompress(decompressor.get(), stream, streamSize, raw.data(), raw.size(), nullptr)
            != LIBDEFLATE_SUCCESS)
        return {};
    QImage picture(facts.size, QImage::Format_RGB888);
    if (picture.isNull())
        return {};
    const std::vector<unsigned char> zeros(rowSize, 0);
    const unsigned char* above = zeros.data();
    for (std::size_t y = 0; y < rows; ++y) {
        // Steps over the filter byte, which is then row[-1].
        unsigned char* row = raw.data() + y * (rowSize + 1) + 1;
        if (!Unfilter(row[-1], row, above, rowSize, channels))
            return {};
        above = row;
        // QImage pads its rows to four bytes, so each is addressed through scanLine.
        unsigned char* out = picture.scanLine(int(y));
        if (channels == 3) {
            std::memcpy(out, row, rowSize);
            continue;
        }
        for (std::size_t x = 0; x < rowSize; x += 4, out += 3)
            std::memcpy(out, row + x, 3);
    }
    // Only labels the pixels; their values are not converted.
    picture.setColorSpace(ProfileOf(png, facts));
    return picture;
}

} // namespace tavo
