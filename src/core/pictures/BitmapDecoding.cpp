#include "core/pictures/BitmapDecoding.h"

#include "core/base/AppError.h"
#include "core/base/Translation.h"
#include "core/pictures/BitmapFileDevice.h"
#include "core/pictures/BitmapMemory.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QImageReader>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <sys/stat.h>

namespace tavo {

namespace {

[[noreturn]] void ThrowInvalid()
{
    throw AppError(QCoreApplication::translate("BitmapDecoding", "Bitmap image is not valid").toStdString());
}

std::uint32_t Read16(const QByteArray& bytes, int at)
{
    return std::uint32_t(uchar(bytes[at])) | std::uint32_t(uchar(bytes[at + 1])) << 8;
}

std::uint32_t Read32(const QByteArray& bytes, int at)
{
    return Read16(bytes, at) | Read16(bytes, at + 2) << 16;
}

[[noreturn]] void ThrowEndsEarly(std::uint64_t fileBytes)
{
    throw AppError(FillIn(QCoreApplication::translate("BitmapDecoding",
                              "This bitmap file ends early, after %1 bytes, before most of its picture data. "
                              "Bitmap image is not valid"),
        { std::to_string(fileBytes) }));
}

constexpr std::uint32_t kFileHeader = 14;
constexpr std::uint32_t kBitFields = 3;

struct BitmapHeader {
    std::int64_t width = 0;
    std::int64_t height = 0;
    int bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t infoSize = 0;
    std::uint32_t dataOffset = 0; // where the file header says the pixels start
    std::uint32_t coloursUsed = 0;
    // 0x03E0 for plain 16-bit pixels (5-5-5), else from the bit fields.
    std::uint32_t greenMask = 0x03E0;

    // Where the pixels start: after the header, the masks and the palette,
    // or later when the file header says so, as Qt's reader takes them.
    std::uint64_t DataStart() const
    {
        std::uint64_t end = kFileHeader + std::uint64_t(infoSize);
        if (compression == kBitFields && infoSize < 108)
            end += 12;
        if (bitCount <= 8)
            end += std::uint64_t(coloursUsed != 0 ? coloursUsed : 1u << bitCount) * (infoSize == 12 ? 3 : 4);
        return std::max<std::uint64_t>(end, dataOffset);
    }
    // The bytes of one stored row: whole 32-bit words.
    std::uint64_t RowBytes() const { return (std::uint64_t(width) * std::uint64_t(bitCount) + 31) / 32 * 4; }
};

// The file header and as much of the info header as tells the size, depth
// and layout.
BitmapHeader ReadHeader(const QByteArray& bytes)
{
    if (bytes.size() < int(kFileHeader) + 12 || bytes[0] != 'B' || bytes[1] != 'M')
        ThrowInvalid();
    BitmapHeader header;
    header.dataOffset = Read32(bytes, 10);
    header.infoSize = Read32(bytes, kFileHeader);
    if (header.infoSize == 12) {
        header.width = Read16(bytes, 18);
        header.height = Read16(bytes, 20);
        header.bitCount = int(Read16(bytes, 24));
        return header;
    }
    if (header.infoSize < 40 || bytes.size() < int(kFileHeader) + 40)
        ThrowInvalid();
    header.width = std::int32_t(Read32(bytes, 18));
    // A negative height stores the rows top-down.
    header.height = std::int32_t(Read32(bytes, 22));
    if (header.height < 0)
        header.height = -header.height;
    header.bitCount = int(Read16(bytes, 28));
    header.compression = Read32(bytes, 30);
    header.coloursUsed = Read32(bytes, 46);
    if (header.compression == kBitFields && bytes.size() >= 62)
        header.greenMask = Read32(bytes, 58);
    return header;
}

// The file's bytes from start; the most there are when it is no regular
// file, whose reads tell.
std::uint64_t FileBytes(std::FILE* file, long start)
{
    struct stat status { };
    if (fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < start)
        return UINT64_MAX;
    return std::uint64_t(status.st_size - start);
}

// Refuses a file cut off before its pixels, or holding so few of them that
// the rest would be mostly made up (FileHoldsEnough).
void RefuseWhatTheFileCannotHold(const BitmapHeader& header, std::uint64_t fileBytes)
{
    const std::uint64_t dataStart = header.DataStart();
    if (fileBytes <= dataStart)
        ThrowEndsEarly(fileBytes);
    const std::uint64_t pixels = std::uint64_t(header.width) * std::uint64_t(header.height);
    const std::uint64_t present = fileBytes - dataStart;
    // Compressed rows hold at most 255 pixels in two bytes.
    const bool compressed = header.compression == 1 || header.compression == 2;
    const std::uint64_t held = compressed
        ? (present >= pixels ? pixels : std::min(pixels, present * 255 / 2))
        : std::min<std::uint64_t>(present / header.RowBytes(), std::uint64_t(header.height))
            * std::uint64_t(header.width);
    if (!FileHoldsEnough(pixels, held))
        ThrowEndsEarly(fileBytes);
}

// memoryLimit 0: as much as the machine allows.
QImage Decode(std::FILE* file, std::uint64_t memoryLimit)
{
    const long start = std::ftell(file);
    QByteArray bytes(64, Qt::Uninitialized);
    bytes.resize(qsizetype(std::fread(bytes.data(), 1, std::size_t(bytes.size()), file)));
    const BitmapHeader header = ReadHeader(bytes);
    if (header.width <= 0 || header.height <= 0)
        ThrowInvalid();
    // Qt's reader makes 32-bit pixels of every depth above 8.
    const int bytesPerPixel = header.bitCount <= 8 ? 1 : 4;
    CheckPictureFits(header.width, header.height, bytesPerPixel);
    if (memoryLimit != 0
        && std::uint64_t(header.width) * std::uint64_t(header.height) * std::uint64_t(bytesPerPixel) > memoryLimit)
        ThrowPictureTooLarge(header.width, header.height);
    if (header.bitCount != 1 && header.bitCount != 4 && header.bitCount != 8 && header.bitCount != 16
        && header.bitCount != 24 && header.bitCount != 32)
        ThrowInvalid();
    RefuseWhatTheFileCannotHold(header, FileBytes(file, start));

    // The size was checked above against the machine; Qt's own limit is set
    // to the same at start-up (PrepareProcess). The file is read where the
    // reader reads, never whole.
    BitmapFileDevice device(fileno(file), start < 0 ? 0 : start);
    QImageReader reader(&device, "bmp");
    reader.setAutoTransform(false);
    QImage picture;
    if (!reader.read(&picture) || picture.isNull() || device.Failed())
        ThrowInvalid();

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
