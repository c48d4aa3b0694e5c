// Bitmaps cut short show the rows their file holds and black for the rest,
// never memory an earlier picture left; the thumbnail and the shared cache's
// entry get the same pixels; a file is read no further than its rows, and a
// few bytes announcing a huge picture are refused for what they hold.
#include "core/pictures/BitmapDecoding.h"
#include "core/base/AppError.h"
#include "core/pictures/BitmapMemory.h"
#include "core/pictures/BoxReducer.h"
#include "core/pictures/PictureLoading.h"
#include "core/thumbnails/ThumbnailMaker.h"
#include "support/TestFiles.h"

#include <QImage>
#include <cstdio>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <malloc.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace tavo {
namespace {

using test::TempFolder;

// While it lives, glibc fills every block it hands out with a pattern, so
// memory nobody wrote shows as that pattern instead of as zeros.
struct FilledAllocations {
    FilledAllocations() { mallopt(M_PERTURB, 0x5a); }
    ~FilledAllocations() { mallopt(M_PERTURB, 0); }
    FilledAllocations(const FilledAllocations&) = delete;
    FilledAllocations& operator=(const FilledAllocations&) = delete;
};

struct BitmapKind {
    const char* name;
    int bitCount;
    bool topDown;
    bool bitFields565; // 16-bit 5-6-5 in bit fields, else 5-5-5
};

void Put(std::string& bytes, std::size_t at, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[at + std::size_t(i)] = char((value >> (8 * i)) & 0xFF);
}

QRgb PatternColour(int x, int y)
{
    return qRgb((x * 37 + y * 11) & 0xFF, (x * 5 + y * 3) & 0xFF, (x ^ y) & 0xFF);
}

int PatternIndex(int x, int y)
{
    return (x + y * 3) & 0xFF;
}

// A bitmap file written byte by byte: file and info header (40 bytes),
// bit fields or palette, then the rows.
std::string BitmapBytes(const BitmapKind& kind, int width, int height, std::size_t* dataStart = nullptr)
{
    const std::size_t colours = kind.bitCount <= 8 ? (std::size_t(1) << kind.bitCount) : 0;
    const std::size_t masks = kind.bitFields565 ? 12 : 0;
    const std::size_t start = 14 + 40 + masks + colours * 4;
    const std::size_t rowBytes = (std::size_t(width) * std::size_t(kind.bitCount) + 31) / 32 * 4;
    std::string bytes(start + rowBytes * std::size_t(height), '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    Put(bytes, 2, std::uint32_t(bytes.size()), 4);
    Put(bytes, 10, std::uint32_t(start), 4);
    Put(bytes, 14, 40, 4);
    Put(bytes, 18, std::uint32_t(width), 4);
    Put(bytes, 22, std::uint32_t(kind.topDown ? -height : height), 4);
    Put(bytes, 26, 1, 2);
    Put(bytes, 28, std::uint32_t(kind.bitCount), 2);
    Put(bytes, 30, kind.bitFields565 ? 3 : 0, 4);
    if (kind.bitFields565) {
        Put(bytes, 54, 0xF800, 4);
        Put(bytes, 58, 0x07E0, 4);
        Put(bytes, 62, 0x001F, 4);
    }
    for (std::size_t i = 0; i < colours; ++i) {
        // Colour 0 is no black, so a fill of zero bytes tells from black.
        const QRgb colour = kind.bitCount == 1 ? (i ? qRgb(250, 250, 250) : qRgb(20, 60, 200))
                                               : qRgb(int(i), 255 - int(i), int(i * 7) & 0xFF);
        Put(bytes, 54 + i * 4, colour & 0xFFFFFF, 4);
    }
    for (int y = 0; y < height; ++y) {
        const int row = kind.topDown ? y : height - 1 - y;
        const std::size_t at = start + std::size_t(row) * rowBytes;
        for (int x = 0; x < width; ++x) {
            const QRgb c = PatternColour(x, y);
            switch (kind.bitCount) {
            case 32:
                Put(bytes, at + std::size_t(x) * 4, c & 0xFFFFFF, 4);
                break;
            case 24:
                Put(bytes, at + std::size_t(x) * 3, c & 0xFFFFFF, 3);
                break;
            case 16:
                Put(bytes, at + std::size_t(x) * 2,
                    kind.bitFields565 ? (qRed(c) >> 3) << 11 | (qGreen(c) >> 2) << 5 | qBlue(c) >> 3
                                      : (qRed(c) >> 3) << 10 | (qGreen(c) >> 3) << 5 | qBlue(c) >> 3,
                    2);
                break;
            case 8:
                bytes[at + std::size_t(x)] = char(PatternIndex(x, y));
                break;
            case 1:
                if (PatternIndex(x, y) & 4)
                    bytes[at + std::size_t(x / 8)] = char(bytes[at + std::size_t(x / 8)] | (0x80 >> (x % 8)));
                break;
            default:
                break;
            }
        }
    }
    if (dataStart)
        *dataStart = start;
    return bytes;
}

using test::File;

QImage Red(QSize size)
{
    QImage red(size, QImage::Format_RGB32);
    red.fill(Qt::red);
    return red;
}

const BitmapKind kKinds[] = {
    { "24-bit", 24, false, false },
    { "24-bit top-down", 24, true, false },
    { "32-bit", 32, false, false },
    { "32-bit top-down", 32, true, false },
    { "8-bit palette", 8, false, false },
    { "8-bit palette top-down", 8, true, false },
    { "16-bit 5-5-5", 16, false, false },
    { "16-bit 5-6-5", 16, false, true },
    { "1-bit", 1, false, false },
};

TEST(BitmapDecoding, ACutBitmapShowsItsOwnBytesAndBlackForTheRestNeverEarlierMemory)
{
    TempFolder folder;
    const QSize size(200, 200);
    const std::string red = folder.Path() + "/red.bmp";
    ASSERT_TRUE(Red(size).save(QString::fromStdString(red), "BMP"));
    FilledAllocations filled;
    for (const BitmapKind& kind : kKinds) {
        std::size_t dataStart = 0;
        const std::string whole = BitmapBytes(kind, size.width(), size.height(), &dataStart);
        const std::size_t data = whole.size() - dataStart;
        std::vector<std::size_t> cuts = { 100 };
        for (int tenth = 1; tenth <= 10; ++tenth)
            cuts.push_back(data * std::size_t(tenth) / 10);
        for (const std::size_t cut : cuts) {
            SCOPED_TRACE(std::string(kind.name) + ", " + std::to_string(cut) + " of " + std::to_string(data)
                + " bytes of pixels");
            const std::string path = folder.WriteFile("cut.bmp", whole.substr(0, dataStart + cut));
            // What the file holds, and zero bytes for the rest: a whole file.
            std::string padded = whole.substr(0, dataStart + cut);
            padded.resize(whole.size(), '\0');
            const QImage expected = LoadPicture(folder.WriteFile("padded.bmp", padded));

            // A picture of the same size first, so its freed memory is
            // there to be handed out again.
            LoadPicture(red);
            const QImage shown = LoadPicture(path);
            ASSERT_EQ(shown.size(), size);
            EXPECT_EQ(shown.format(), expected.format());
            EXPECT_TRUE(shown == expected);

            // The thumbnail and the shared cache's entry are made from the
            // same pixels.
            File file = test::OpenFile(path);
            const Thumbnail thumbnail
                = MakeThumbnail(file.get(), true, QSize(64, 64), 1, {}, [](QSize) { return QSize(128, 128); });
            EXPECT_EQ(thumbnail.jpeg, MakeThumbnailOf(shown, QSize(64, 64), 1).jpeg);
            EXPECT_TRUE(thumbnail.entry == BoxReducer::Reduce(shown, QSize(128, 128)));
        }
    }
}

// The file of the report: 200 x 200 at 24 bits with 100 bytes of pixels,
// checked pixel by pixel after another picture of that size. The rows are stored bottom row first.
TEST(BitmapDecoding, TheReportedFileShowsItsThirtyThreePixelsAndBlack)
{
    TempFolder folder;
    FilledAllocations filled;
    const BitmapKind kind { "24-bit", 24, false, false };
    std::size_t dataStart = 0;
    const std::string whole = BitmapBytes(kind, 200, 200, &dataStart);
    LoadPicture(folder.WriteFile("before.bmp", whole));
    const QImage shown = LoadPicture(folder.WriteFile("cut.bmp", whole.substr(0, dataStart + 100)));
    ASSERT_EQ(shown.size(), QSize(200, 200));
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            // 100 bytes: 33 pixels, and the blue byte of the 34th.
            QRgb expected = qRgb(0, 0, 0);
            if (y == 199 && x < 33)
                expected = PatternColour(x, y);
            else if (y == 199 && x == 33)
                expected = qRgb(0, 0, qBlue(PatternColour(x, y)));
            if (shown.pixel(x, y) != expected)
                FAIL() << "pixel " << x << "," << y << " shows " << std::hex << shown.pixel(x, y);
        }
}

// A run-length bitmap (8 or 4 bits) of 64 x 48 whose runs leave pixels out:
// each line a run of 20, a jump of 10 to the right, 5 pixels as they are and
// the end of the line; every eighth line jumped over; the picture ends at
// line 40. `lineEnds` holds where each line's data ends, bottom line first.
struct RunLengthBitmap {
    std::string bytes;
    std::size_t dataStart = 0;
    std::vector<std::size_t> lineEnds;
    QImage expected;
};

RunLengthBitmap RunLengths(bool four)
{
    constexpr int width = 64, height = 48;
    const int colours = four ? 16 : 256;
    RunLengthBitmap out;
    std::string& bytes = out.bytes;
    bytes.assign(14 + 40 + std::size_t(colours) * 4, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    Put(bytes, 10, std::uint32_t(bytes.size()), 4);
    Put(bytes, 14, 40, 4);
    Put(bytes, 18, width, 4);
    Put(bytes, 22, height, 4);
    Put(bytes, 26, 1, 2);
    Put(bytes, 28, four ? 4 : 8, 2);
    Put(bytes, 30, four ? 2 : 1, 4);
    out.dataStart = bytes.size();
    out.expected = QImage(width, height, QImage::Format_Indexed8);
    out.expected.fill(0);
    out.expected.setColorCount(colours);
    for (int i = 0; i < colours; ++i) {
        const QRgb colour = qRgb(20 + i * 13 % 236, 255 - i, i * 7 & 0xFF);
        Put(bytes, 54 + std::size_t(i) * 4, colour & 0xFFFFFF, 4);
        out.expected.setColor(i, colour);
    }
    const int mask = colours - 1;
    auto add = [&](std::initializer_list<int> values) {
        for (const int v : values)
            bytes.push_back(char(v));
    };
    for (int y = 0; y < 40; ++y) {
        uchar* line = out.expected.scanLine(height - 1 - y);
        if (y % 8 == 7) {
            add({ 0, 2, 0, 1 });
            out.lineEnds.push_back(bytes.size());
            continue;
        }
        const int v = (y % 15) + 1;
        add({ 20, four ? (v << 4 | ((v + 1) & 15)) : v });
        for (int x = 0; x < 20; ++x)
            line[x] = uchar(four && x % 2 ? (v + 1) & 15 : v);
        add({ 0, 2, 10, 0 });
        add({ 0, 5 });
        int pixel[5];
        for (int i = 0; i < 5; ++i)
            line[30 + i] = uchar(pixel[i] = (y * 3 + i) & mask);
        if (four)
            add({ pixel[0] << 4 | pixel[1], pixel[2] << 4 | pixel[3], pixel[4] << 4 });
        else
            add({ pixel[0], pixel[1], pixel[2], pixel[3], pixel[4] });
        add({ 0 }); // an odd count of bytes is padded to a whole word
        add({ 0, 0 });
        out.lineEnds.push_back(bytes.size());
    }
    add({ 0, 1 });
    return out;
}

TEST(BitmapDecoding, RunLengthsLeaveNoPixelAsMemoryHeldIt)
{
    TempFolder folder;
    const std::string red = folder.Path() + "/red.bmp";
    ASSERT_TRUE(Red(QSize(64, 48)).save(QString::fromStdString(red), "BMP"));
    FilledAllocations filled;
    for (const bool four : { false, true }) {
        const RunLengthBitmap bitmap = RunLengths(four);
        SCOPED_TRACE(four ? "4 bits" : "8 bits");
        LoadPicture(red);
        const QImage whole = LoadPicture(folder.WriteFile("whole.bmp", bitmap.bytes));
        ASSERT_EQ(whole.format(), QImage::Format_Indexed8);
        EXPECT_TRUE(whole == bitmap.expected);

        const std::size_t dataStart = bitmap.dataStart;
        for (int tenth = 1; tenth < 10; ++tenth) {
            const std::size_t cut = dataStart + (bitmap.bytes.size() - dataStart) * std::size_t(tenth) / 10;
            SCOPED_TRACE("cut at " + std::to_string(cut));
            LoadPicture(red);
            const QImage shown = LoadPicture(folder.WriteFile("cut.bmp", bitmap.bytes.substr(0, cut)));
            ASSERT_EQ(shown.size(), whole.size());
            EXPECT_EQ(shown.colorTable(), whole.colorTable());
            for (int y = 0; y < 48; ++y) {
                const bool held = y < int(bitmap.lineEnds.size()) && bitmap.lineEnds[std::size_t(y)] <= cut;
                for (int x = 0; x < 64; ++x) {
                    const int index = shown.pixelIndex(x, 47 - y);
                    if (held ? index != whole.pixelIndex(x, 47 - y)
                             : index != 0 && index != whole.pixelIndex(x, 47 - y))
                        FAIL() << "line " << y << " pixel " << x << " shows " << index;
                }
            }
            File file = test::OpenFile(folder.Path() + "/cut.bmp");
            EXPECT_EQ(
                MakeThumbnail(file.get(), true, QSize(32, 32), 1).jpeg, MakeThumbnailOf(shown, QSize(32, 32), 1).jpeg);
        }
    }
}

std::string Hex(const std::string& hex)
{
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(char(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

// A bitmap header (8 bits, a grey palette) announcing width x height, with
// `pixelBytes` of pixels: the rest of the file sparse, nothing written.
std::string SparseBitmap(
    const TempFolder& folder, const std::string& name, int width, int height, std::uint64_t pixelBytes)
{
    const BitmapKind kind { "8-bit", 8, false, false };
    std::size_t dataStart = 0;
    const std::string header = BitmapBytes(kind, 1, 1, &dataStart).substr(0, 54 + 1024);
    std::string bytes = header;
    Put(bytes, 18, std::uint32_t(width), 4);
    Put(bytes, 22, std::uint32_t(height), 4);
    const std::string path = folder.WriteFile(name, bytes);
    if (truncate(path.c_str(), off_t(dataStart + pixelBytes)) != 0)
        throw std::runtime_error("cannot size " + path);
    return path;
}

std::string Refusal(const std::string& path)
{
    try {
        LoadPicture(path);
    } catch (const AppError& error) {
        File file = test::OpenFile(path);
        EXPECT_THROW(MakeThumbnail(file.get(), true, QSize(260, 192), 1), AppError) << "the thumbnail too";
        return error.what();
    }
    return "shown";
}

std::string EndsEarly(std::uint64_t bytes)
{
    return "This bitmap file ends early, after " + std::to_string(bytes)
        + " bytes, before most of its picture data. Bitmap image is not valid";
}

TEST(BitmapDecoding, AFileHoldingFarLessThanItsPictureIsRefusedAsEndingEarly)
{
    TempFolder folder;
    // 6000 x 6000 is more than twice what a decoder may make up.
    const std::uint64_t data = 6000ull * 6000ull;
    const struct {
        const char* what;
        std::function<std::string()> make;
        std::string result;
    } cases[] = {
        // Found by fuzzing: 16,711,948 x 3 pixels at 16 bits, its pixels
        // announced past its own end.
        { "the 55 bytes that cost 3.4 s and 320 MB",
            [&] {
                return folder.WriteFile("fuzzed.bmp",
                    Hex("424daaff00000000000042000000280000000c01ff00030000000100100000000000000000160044617e9b5c79"
                        "0028e8617e9b5c44617e"));
            },
            EndsEarly(55) },
        // Found by fuzzing: 6 x 2,359,300 pixels with none of them in the
        // file; narrow rows cost more than their pixels.
        { "the 77 bytes that cost 2 s for a thumbnail",
            [&] {
                return folder.WriteFile("narrow-fuzzed.bmp",
                    Hex("424d86000000000000003700000028000000060000000400240001001800000000005000000013f60000130b00"
                        "0000000000007a81888f969da4abb2b9c0c7ced5dce3eaf1f8ff060d141b2229"));
            },
            EndsEarly(77) },
        { "a row of 1 x 16000000", [&] { return SparseBitmap(folder, "narrow.bmp", 1, 16000000, 4); },
            EndsEarly(54 + 1024 + 4) },
        { "all of 1 x 1000000", [&] { return SparseBitmap(folder, "narrow-all.bmp", 1, 1000000, 4000000); }, "shown" },
        { "a header and a row of 30000 x 30000", [&] { return SparseBitmap(folder, "row.bmp", 30000, 30000, 30000); },
            EndsEarly(54 + 1024 + 30000) },
        { "45% of 6000 x 6000", [&] { return SparseBitmap(folder, "45.bmp", 6000, 6000, data * 45 / 100); },
            EndsEarly(54 + 1024 + data * 45 / 100) },
        { "55% of 6000 x 6000", [&] { return SparseBitmap(folder, "55.bmp", 6000, 6000, data * 55 / 100); }, "shown" },
        // Small pictures are shown whatever part of their pixels is there.
        { "a row of 4000 x 4000", [&] { return SparseBitmap(folder, "small.bmp", 4000, 4000, 4000); }, "shown" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Refusal(c.make()), c.result) << c.what;
}

// One of this process's counts of reading (rchar: bytes, syscr: calls).
std::uint64_t ReadingCount(const std::string& which)
{
    std::ifstream io("/proc/self/io");
    std::string key;
    std::uint64_t value = 0;
    while (io >> key >> value)
        if (key == which + ":")
            return value;
    return 0;
}

std::uint64_t BytesReadByThisProcess()
{
    return ReadingCount("rchar");
}

TEST(BitmapDecoding, AFileIsReadNoFurtherThanItsRows)
{
    // 2 GiB, nearly all of it a sparse tail behind a small picture.
    TempFolder folder;
    const BitmapKind kind { "24-bit", 24, false, false };
    const std::string path = folder.WriteFile("tail.bmp", BitmapBytes(kind, 64, 64));
    ASSERT_EQ(truncate(path.c_str(), off_t(2) << 30), 0);
    const std::uint64_t before = BytesReadByThisProcess();
    const QImage shown = LoadPicture(path);
    File file = test::OpenFile(path);
    const Thumbnail thumbnail = MakeThumbnail(file.get(), true, QSize(32, 32), 1);
    const std::uint64_t read = BytesReadByThisProcess() - before;
    EXPECT_EQ(shown.size(), QSize(64, 64));
    EXPECT_EQ(thumbnail.size, QSize(32, 32));
    // Two reads of a 12 KB picture, with room for the file headers' reads.
    EXPECT_LT(read, std::uint64_t(1) << 20);
}

TEST(BitmapDecoding, AFileIsReadABlockAtATimeNotARowAtATime)
{
    // 200,000 rows of 8 bytes: Qt's reader asks for each row on its own.
    TempFolder folder;
    const std::string path = SparseBitmap(folder, "narrow.bmp", 6, 200000, 8 * 200000);
    const std::uint64_t before = ReadingCount("syscr");
    const QImage shown = LoadPicture(path);
    File file = test::OpenFile(path);
    const Thumbnail thumbnail = MakeThumbnail(file.get(), true, QSize(32, 32), 1);
    const std::uint64_t calls = ReadingCount("syscr") - before;
    EXPECT_EQ(shown.size(), QSize(6, 200000));
    EXPECT_FALSE(thumbnail.jpeg.isEmpty());
    // 1.6 MB twice, in blocks of 64 KB, with room for the headers' reads.
    EXPECT_LT(calls, 1000u);
}

} // namespace
} // namespace tavo
