/*
 * Decodes a bitmap from an open file, read from its current position on. The first 64 bytes are
 * parsed by hand for size and depth, so a picture too large is refused before the rest is read.
 * Then the whole file is gathered in memory for Qt's reader, and 16- and 24-bit pictures are
 * brought back from its 32-bit pixels to their own depth.
 */
#include "core/pictures/BitmapDecoding.h"

#include "core/base/AppError.h"
#include "core/pictures/BitmapMemory.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QImageReader>
#include <algorithm>
#include <climits>
#include <cstdint>

namespace tavo {

namespace {

[[noreturn]] void ThrowInvalid()
{
    throw AppError(QCoreApplication::translate("BitmapDecoding", "Bitmap image is not valid").toStdString());
}

// Low byte first. The uchar casts keep a byte above 0x7F from being sign-extended; the caller must
// have checked that the bytes are there.
std::uint32_t Read16(const QByteArray& bytes, int at)
{
    return std::uint32_t(uchar(bytes[at])) | std::uint32_t(uchar(bytes[at + 1])) << 8;
}

std::uint32_t Read32(const QByteArray& bytes, int at)
{
    return Read16(bytes, at) | Read16(bytes, at + 2) << 16;
}

struct BitmapHeader {
    std::int64_t width = 0;
    std::int64_t height = 0;
    int bitCount = 0;
    // 0x03E0 for plain 16-bit pixels (5-5-5), else from the bit fields.
    std::uint32_t greenMask = 0x03E0;
};

// The file header and as much of the info header as tells the size and depth.
BitmapHeader ReadHeader(const QByteArray& bytes)
{
    constexpr int kFileHeader = 14;
    if (bytes.size() < kFileHeader + 12 || bytes[0] != 'B' || bytes[1] != 'M')
        ThrowInvalid();
    BitmapHeader header;
    const std::uint32_t infoSize = Read32(bytes, kFileHeader);
    // This short info header holds width and height as unsigned 16-bit numbers, so no sign is
    // handled. Its last field ends at byte 26, the least size let through above.
    if (infoSize == 12) {
        header.width = Read16(bytes, 18);
        header.height = Read16(bytes, 20);
        header.bitCount = int(Read16(bytes, 24));
        return header;
    }
    if (infoSize < 40 || bytes.size() < kFileHeader + 40)
        ThrowInvalid();
    header.width = std::int32_t(Read32(bytes, 18));
    // A negative height stores the rows top-down.
    header.height = std::int32_t(Read32(bytes, 22));
    // The field has 64 bits, so even -2147483648 can be negated without overflow.
    if (header.height < 0)
        header.height = -header.height;
    header.bitCount = int(Read16(bytes, 28));
    constexpr std::uint32_t kBitFields = 3;
    // The masks follow the first 40 bytes of the info header: red at 54, green at 58. Green ends
    // at byte 62, hence the size test; with fewer bytes the 5-5-5 mask stays.
    if (Read32(bytes, 30) == kBitFields && bytes.size() >= 62)
        header.greenMask = Read32(bytes, 58);
    return header;
}

// maxBytes 0: no cap.
QByteArray ReadAll(std::FILE* file, QByteArray bytes, std::uint64_t maxBytes)
{
    char buffer[1 << 16];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        // Tested before the append, so the array never grows past the cap. The bytes read for the
        // header count too.
        if (maxBytes != 0 && std::uint64_t(bytes.size()) + n > maxBytes)
            ThrowInvalid();
        bytes.append(buffer, qsizetype(n));
    }
    if (std::ferror(file))
        ThrowInvalid();
    return bytes;
}

// memoryLimit 0: as much as the machine allows.
QImage Decode(std::FILE* file, std::uint64_t memoryLimit)
{
    QByteArray bytes(64, Qt::Uninitialized);
    // A file shorter than 64 bytes leaves a shorter array, whose size ReadHeader then checks.
    bytes.resize(qsizetype(std::fread(bytes.data(), 1, std::size_t(bytes.size()), file)));
    const BitmapHeader header = ReadHeader(bytes);
    if (header.width <= 0 || header.height <= 0)
        ThrowInvalid();
    // Qt's reader makes 32-bit pixels of every depth above 8.
    const int bytesPerPixel = header.bitCount <= 8 ? 1 : 4;
    CheckPictureFits(header.width, header.height, bytesPerPixel);
    // CheckPictureFits has bounded both sides by INT_MAX / 8, so this product cannot overflow 64
    // bits. A 24-bit picture of 1000 x 1000 counts as 4,000,000 bytes, the size it has before the
    // conversion below.
    if (memoryLimit != 0
        && std::uint64_t(header.width) * std::uint64_t(header.height) * std::uint64_t(bytesPerPixel) > memoryLimit)
        ThrowPictureTooLarge(header.width, header.height);
    bytes = ReadAll(file, std::move(bytes), memoryLimit);

    // The size was checked above against the machine; Qt's own limit is set
    // to the same at start-up (PrepareProcess).
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    QImageReader reader(&device, "bmp");
    reader.setAutoTransform(false);
    QImage picture;
    if (!reader.read(&picture) || picture.isNull())
        ThrowInvalid();

    // The depth comes from the header, as the decoded picture no longer tells it. For 16 bits the
    // green mask decides: 0x07E0 has six bits and gives 5-6-5, 0x03E0 has five and gives 5-5-5;
    // with another mask the picture stays as the reader made it.
    switch (header.bitCount) {
    case 24:
        picture.convertTo(QImage::Format_RGB888);
        break;
    case 16:
        if (header.greenMask == 0x07E0)
            picture.convertTo(QImage::Format_RGB16);
        else if (header.greenMask == 0x03E0)
            picture.convertTo(QImage::Format_RGB555);
        break;
    default:
        break;
    }
    return picture;
}

} // namespace

QImage DecodeBitmap(std::FILE* file)
{
    return Decode(file, 0);
}

QImage DecodeBitmap(std::FILE* file, std::uint64_t memoryLimit)
{
    return Decode(file, memoryLimit);
}

} // namespace tavo
