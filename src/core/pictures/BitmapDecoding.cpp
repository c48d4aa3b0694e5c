#include "core/pictures/BitmapDecoding.h"

#include "core/base/AppError.h"
#include "core/base/Translation.h"
#include "core/files/FileSize.h"
#include "core/pictures/BitmapFileDevice.h"
#include "core/pictures/BitmapMemory.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QImageReader>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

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

[[noreturn]] void ThrowEndsEarly(std::uint64_t fileBytes)
{
    throw AppError(FillIn(QCoreApplication::translate("BitmapDecoding",
                              "This bitmap file ends early, after %1 bytes, before most of its picture data. "
                              "Bitmap image is not valid"),
        { std::to_string(fileBytes) }));
}

constexpr std::uint32_t kFileHeader = 14;
constexpr std::uint32_t kRunLengths8 = 1;
constexpr std::uint32_t kRunLengths4 = 2;
constexpr std::uint32_t kBitFields = 3;

struct BitmapHeader {
    std::int64_t width = 0;
    std::int64_t height = 0;
    bool topDown = false;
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
    header.topDown = header.height < 0;
    if (header.topDown)
        header.height = -header.height;
    header.bitCount = int(Read16(bytes, 28));
    header.compression = Read32(bytes, 30);
    header.coloursUsed = Read32(bytes, 46);
    if (header.compression == kBitFields && bytes.size() >= 62)
        header.greenMask = Read32(bytes, 58);
    return header;
}

constexpr std::uint64_t kRowCostInPixels = 32;

// Refuses a file cut off before its pixels, or holding so few of them that
// the rest would be mostly made up (FileHoldsEnough).
void RefuseWhatTheFileCannotHold(const BitmapHeader& header, std::uint64_t fileBytes)
{
    const std::uint64_t dataStart = header.DataStart();
    if (fileBytes <= dataStart)
        ThrowEndsEarly(fileBytes);
    const std::uint64_t width = std::uint64_t(header.width);
    const std::uint64_t pixels = width * std::uint64_t(header.height);
    const std::uint64_t present = fileBytes - dataStart;
    // Compressed rows hold at most 255 pixels in two bytes.
    const bool compressed = header.compression == kRunLengths8 || header.compression == kRunLengths4;
    const std::uint64_t held = compressed
        ? (present >= pixels ? pixels : std::min(pixels, present * 255 / 2))
        : std::min<std::uint64_t>(present / header.RowBytes(), std::uint64_t(header.height)) * width;
    // Each row costs the reader and the reduction about what some tens of
    // pixels do: 77 bytes announcing 1 x 16 M pixels took over a second for
    // a thumbnail. A narrow picture is counted as that many pixels a row.
    const std::uint64_t rowWidth = std::max(width, kRowCostInPixels);
    if (!FileHoldsEnough(pixels / width * rowWidth, held / width * rowWidth))
        ThrowEndsEarly(fileBytes);
}

// Reads the bytes of a device a block at a time, no more than `most`, and
// zeros past them.
class ByteReader {
public:
    ByteReader(QIODevice& device, std::uint64_t most)
        : device_(device)
        , left_(most)
    {
    }

    uchar Next()
    {
        if (at_ == size_) {
            const qint64 wanted = qint64(std::min<std::uint64_t>(sizeof buffer_, left_));
            size_ = wanted > 0 ? std::max<qint64>(device_.read(buffer_, wanted), 0) : 0;
            left_ -= std::uint64_t(size_);
            at_ = 0;
            if (size_ == 0)
                return 0;
        }
        return uchar(buffer_[at_++]);
    }
    bool Exhausted() const { return at_ == size_ && left_ == 0; }

private:
    QIODevice& device_;
    std::uint64_t left_;
    char buffer_[1 << 14];
    qint64 size_ = 0;
    qint64 at_ = 0;
};

// A run-length compressed bitmap (8 or 4 bits a pixel), into 8-bit indices.
// Qt's reader leaves the pixels that its runs skip (a jump, a line or the
// picture ended early) as the memory held them: here they start as colour 0.
QImage DecodeRunLengths(const BitmapHeader& header, BitmapFileDevice& device)
{
    const std::uint32_t colours = header.coloursUsed != 0 ? header.coloursUsed : 1u << header.bitCount;
    if (colours > 256)
        ThrowInvalid();
    QImage picture = NewBitmap(int(header.width), int(header.height), QImage::Format_Indexed8);
    picture.fill(0);
    picture.setColorCount(int(colours));
    QByteArray palette(qsizetype(colours) * 4, Qt::Uninitialized);
    if (!device.seek(qint64(kFileHeader + header.infoSize))
        || device.read(palette.data(), palette.size()) != palette.size())
        ThrowInvalid();
    for (int i = 0; i < int(colours); ++i)
        picture.setColor(i, qRgb(uchar(palette[i * 4 + 2]), uchar(palette[i * 4 + 1]), uchar(palette[i * 4])));

    const int width = int(header.width);
    const int height = int(header.height);
    const bool four = header.compression == kRunLengths4;
    // Each pixel takes two bytes at the most, each line two more to end it.
    ByteReader in(device, (std::uint64_t(width) * 2 + 2) * std::uint64_t(height) + 2);
    if (!device.seek(qint64(header.DataStart())))
        ThrowInvalid();
    int x = 0;
    int y = 0; // from the bottom line up
    // Runs and jumps past the line's end go no further than its end.
    auto put = [&](uchar index) {
        if (x < width && y < height)
            picture.scanLine(height - 1 - y)[x++] = index;
    };
    while (y < height && !in.Exhausted()) {
        const uchar count = in.Next();
        const uchar value = in.Next();
        if (count > 0) {
            for (int i = 0; i < count; ++i)
                put(four ? (i % 2 == 0 ? value >> 4 : value & 0x0F) : value);
            continue;
        }
        if (value == 0) { // end of line
            x = 0;
            ++y;
        } else if (value == 1) { // end of picture
            break;
        } else if (value == 2) { // a jump
            x = std::min(x + in.Next(), width);
            y = std::min(y + in.Next(), height);
        } else { // `value` pixels as they are, padded to whole words
            const int bytes = four ? (value + 1) / 2 : value;
            for (int i = 0; i < bytes; ++i) {
                const uchar b = in.Next();
                if (four) {
                    put(b >> 4);
                    if (2 * i + 1 < value)
                        put(b & 0x0F);
                } else {
                    put(b);
                }
            }
            if (bytes % 2 == 1)
                in.Next();
        }
    }
    if (device.Failed())
        ThrowInvalid();
    // Run lengths are stored bottom-up; a top-down one is turned as Qt does.
    return header.topDown ? picture.mirrored(false, true) : picture;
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
    RefuseWhatTheFileCannotHold(header, FileBytesFrom(file, start));

    // The size was checked above against the machine; Qt's own limit is set
    // to the same at start-up (PrepareProcess). The file is read where the
    // reader reads, never whole.
    BitmapFileDevice device(fileno(file), start < 0 ? 0 : start);
    if ((header.compression == kRunLengths8 && header.bitCount == 8)
        || (header.compression == kRunLengths4 && header.bitCount == 4))
        return DecodeRunLengths(header, device);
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
