/*
 * Writes picture files into a temporary folder, reads them back with LoadPicture and checks what
 * comes out: pixels, size and depth for good files, the exact AppError text for bad ones. Most
 * pictures are four coloured quadrants, which show a turn or mirroring at once and survive JPEG
 * compression. Where an ImageControl takes part, it is handed the result of LoadPicture directly,
 * so a load that throws never reaches SetPicture and the old picture must remain. Expected libjpeg
 * numbers are taken by name from jerror.h, so they follow the library the test is built with.
 */
#include "core/pictures/PictureLoading.h"
#include "controls/ImageControl.h"
#include "core/base/AppError.h"
#include "core/files/PictureName.h"
#include "core/pictures/BitmapMemory.h"
#include "core/pictures/JpegErrorText.h"
#include "support/DamagedFiles.h"
#include "support/TestFiles.h"
#include "support/TestJpeg.h"

#include <QImageWriter>
#include <QSet>
#include <cstdio>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
// jpeglib.h needs FILE and size_t declared first.
#include <jerror.h>
#include <jpeglib.h>

namespace tavo {
namespace {

using test::JpegOptions;
using test::TempFolder;
using test::WriteJpegPicture;

// Four solid quadrants (red, green / blue, white), each a whole number of
// JPEG blocks so that compression keeps them clean.
const QRgb kQuadrants[2][2] = { { qRgb(220, 30, 30), qRgb(30, 200, 40) }, { qRgb(30, 40, 210), qRgb(240, 240, 240) } };

// y * 2 / height is 0 in the upper half and 1 in the lower, and never reaches 2. With a height of
// 5, rows 0 to 2 give 0 and rows 3 and 4 give 1, so the middle row goes to the upper half.
QImage Quadrants(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, kQuadrants[y * 2 / height][x * 2 / width]);
    return picture;
}

// JPEG does not give back exact colours, hence the tolerance. Alpha is left out here; the decoding
// test checks it for every pixel.
bool Near(QRgb actual, QRgb expected, int tolerance = 40)
{
    return std::abs(qRed(actual) - qRed(expected)) <= tolerance
        && std::abs(qGreen(actual) - qGreen(expected)) <= tolerance
        && std::abs(qBlue(actual) - qBlue(expected)) <= tolerance;
}

// Checks the centre of every quadrant of an upright Quadrants picture.
void ExpectUprightQuadrants(const QImage& picture)
{
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 2; ++col) {
            // The centres lie at a quarter and three quarters, 16 and 48 for a width of 64, as far
            // as possible from the edges where compression mixes neighbouring colours.
            const int x = picture.width() * (2 * col + 1) / 4;
            const int y = picture.height() * (2 * row + 1) / 4;
            EXPECT_TRUE(Near(picture.pixel(x, y), kQuadrants[row][col]))
                << "quadrant " << row << "," << col << " shows " << std::hex << picture.pixel(x, y);
        }
}

// Binary mode and stream buffer iterators keep every byte, whitespace and zeros included. A file
// that cannot be opened gives an empty string, not an error.
std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The format is named outright because some callers give a bitmap a name ending in .jpg or .Jpg,
// from which QImageWriter would otherwise choose.
std::string WriteBmp(const TempFolder& folder, const std::string& name, const QImage& picture)
{
    const std::string path = folder.Path() + "/" + name;
    QImageWriter writer(QString::fromStdString(path), "bmp");
    if (!writer.write(picture))
        throw std::runtime_error("cannot write " + path);
    return path;
}

// Red alone makes all 256 entries different, so a changed index cannot hide behind an equal
// colour. Pixel (7, 5) holds index 7 + 15 = 22, the one the depth test reads back.
QImage Palette8(int width, int height)
{
    QImage picture(width, height, QImage::Format_Indexed8);
    QList<QRgb> colours;
    for (int i = 0; i < 256; ++i)
        colours.append(qRgb(i, 255 - i, (i * 7) & 0xFF));
    picture.setColorTable(colours);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, uint((x + y * 3) & 0xFF));
    return picture;
}

TEST(PictureLoadingTest, OnlyNamesEndingInLowerOrUpperJpgAreJpegs)
{
    // Only the last three characters count, all lower or all upper case. No dot is needed, so
    // "jpg" alone passes, and a folder ending in .bmp does not matter. "pg" and the empty name are
    // shorter than the ending and must simply give false.
    const struct {
        const char* name;
        bool jpeg;
    } cases[] = {
        { "photo.jpg", true },
        { "PHOTO.JPG", true },
        { "jpg", true },
        { "/a/b.bmp/c.jpg", true },
        { "photo.Jpg", false },
        { "photo.jpG", false },
        { "photo.jpeg", false },
        { "photo.bmp", false },
        { "pg", false },
        { "", false },
        { "photo.jpg ", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsJpegName(c.name), c.jpeg) << c.name;
}

TEST(PictureLoadingTest, JpegsDecodeWholeAtFullSizeIntoTheScreensOwn32Bits)
{
    // The sizes matter as well as the options: 37 x 5 fills no whole number of 8 x 8 blocks either
    // way, so the padding the decoder sees must not end up in the picture.
    const struct {
        const char* name;
        int width;
        int height;
        JpegOptions options;
    } cases[] = {
        { "photo.jpg", 1600, 1200, {} },
        { "PHOTO.JPG", 64, 32, {} },
        { "progressive.jpg", 96, 64, { false, true } },
        { "odd size.jpg", 37, 5, {} },
        { "grey.jpg", 32, 64, { true } },
    };
    TempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage original = Quadrants(c.width, c.height);
        const std::string path = WriteJpegPicture(folder.Path() + "/" + c.name, original, c.options);
        const QImage loaded = LoadPicture(path);
        EXPECT_EQ(loaded.size(), QSize(c.width, c.height)) << c.name;
        EXPECT_EQ(loaded.depth(), 32) << c.name;
        EXPECT_EQ(loaded.format(), QImage::Format_RGB32) << c.name;
        // The format promises an opaque fourth byte; the painter relies on it.
        int clear = 0;
        // Counted first and checked once, because the 1600 x 1200 case alone has 1,920,000 pixels
        // that could each report a failure.
        for (int y = 0; y < loaded.height(); ++y)
            for (int x = 0; x < loaded.width(); ++x)
                clear += qAlpha(loaded.pixel(x, y)) != 255;
        EXPECT_EQ(clear, 0) << c.name;
        // A grey file has no colours to compare, and in the 37 x 5 picture the quadrants share
        // blocks and run into each other. From 32 pixels up each quadrant is at least 16 wide and
        // high.
        if (!c.options.grayscale && c.width >= 32 && c.height >= 32)
            ExpectUprightQuadrants(loaded);
    }
}

TEST(PictureLoadingTest, GreyJpegKeepsAllItsGreyLevels)
{
    TempFolder folder;
    QImage ramp(256, 16, QImage::Format_RGB32);
    for (int y = 0; y < ramp.height(); ++y)
        for (int x = 0; x < ramp.width(); ++x)
            ramp.setPixel(x, y, qRgb(x, x, x));
    JpegOptions options;
    options.grayscale = true;
    // At a lower quality the compression itself could merge neighbouring levels, and the count
    // below would say nothing about the loading.
    options.quality = 100;
    const QImage loaded = LoadPicture(WriteJpegPicture(folder.Path() + "/ramp.jpg", ramp, options));
    QSet<int> levels;
    for (int y = 0; y < loaded.height(); ++y)
        for (int x = 0; x < loaded.width(); ++x) {
            const QRgb pixel = loaded.pixel(x, y);
            ASSERT_TRUE(qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel)) << x << "," << y;
            levels.insert(qRed(pixel));
        }
    // A reduction to 236 levels would leave at most 236.
    EXPECT_GT(levels.size(), 250);
}

TEST(PictureLoadingTest, ExifOrientationsAllShowUpright)
{
    // For each tag, where the upright picture's pixel (x, y) is stored in the
    // file, whose stored picture is w x h.
    using Place = std::function<QPoint(int x, int y, int w, int h)>;
    // The functions receive the size of the stored picture, not of the upright one. For
    // orientation 6 the 64 x 32 picture is stored as 32 x 64: its top left pixel (0, 0) goes to
    // (0, 63), and its top right pixel (63, 0) comes first in the file. Two orientations appear
    // again with big-endian Exif data, where the tag's bytes are the other way round.
    const struct {
        int orientation;
        bool bigEndian;
        bool turned; // stored with width and height swapped
        Place stored;
    } cases[] = {
        { 1, false, false, [](int x, int y, int, int) { return QPoint(x, y); } },
        { 2, false, false, [](int x, int y, int w, int) { return QPoint(w - 1 - x, y); } },
        { 3, false, false, [](int x, int y, int w, int h) { return QPoint(w - 1 - x, h - 1 - y); } },
        { 4, false, false, [](int x, int y, int, int h) { return QPoint(x, h - 1 - y); } },
        { 5, false, true, [](int x, int y, int, int) { return QPoint(y, x); } },
        { 6, false, true, [](int x, int y, int, int h) { return QPoint(y, h - 1 - x); } },
        { 7, false, true, [](int x, int y, int w, int h) { return QPoint(w - 1 - y, h - 1 - x); } },
        { 8, false, true, [](int x, int y, int w, int) { return QPoint(w - 1 - y, x); } },
        { 6, true, true, [](int x, int y, int, int h) { return QPoint(y, h - 1 - x); } },
        { 3, true, false, [](int x, int y, int w, int h) { return QPoint(w - 1 - x, h - 1 - y); } },
    };
    TempFolder folder;
    // Width and height differ, so a turn that is missed or made twice already shows in the size.
    const QImage upright = Quadrants(64, 32);
    for (const auto& c : cases) {
        const int w = c.turned ? upright.height() : upright.width();
        const int h = c.turned ? upright.width() : upright.height();
        QImage stored(w, h, QImage::Format_RGB32);
        for (int y = 0; y < upright.height(); ++y)
            for (int x = 0; x < upright.width(); ++x)
                stored.setPixel(c.stored(x, y, w, h), upright.pixel(x, y));
        JpegOptions options;
        options.exifOrientation = c.orientation;
        options.bigEndianExif = c.bigEndian;
        // The byte order is part of the name because orientations 3 and 6 occur twice.
        const std::string path
            = folder.Path() + "/o" + std::to_string(c.orientation) + (c.bigEndian ? "mm" : "ii") + ".jpg";
        const QImage loaded = LoadPicture(WriteJpegPicture(path, stored, options));
        SCOPED_TRACE("orientation " + std::to_string(c.orientation) + (c.bigEndian ? " MM" : " II"));
        EXPECT_EQ(loaded.size(), upright.size());
        ExpectUprightQuadrants(loaded);
    }
}

TEST(PictureLoadingTest, JpegCutOffHalfwayShowsWhatWasDecoded)
{
    TempFolder folder;
    QImage noise(256, 256, QImage::Format_RGB32);
    // Detail in every row spreads the compressed data over the whole height, so half of the file
    // reaches well past row 64. The file of a plain picture would be mostly header.
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            noise.setPixel(x, y, qRgb((x * 37 + y * 11) & 0xFF, (x * y) & 0xFF, (x ^ y) & 0xFF));
    const std::string whole = WriteJpegPicture(folder.Path() + "/whole.jpg", noise);
    const std::string bytes = ReadBytes(whole);
    const std::string cut = folder.WriteFile("cut.jpg", bytes.substr(0, bytes.size() / 2));

    const QImage full = LoadPicture(whole);
    QImage partial;
    // Data that runs out inside the scan is no error: the picture comes back at full size, with
    // only its later part wrong. A file that ends before the scan does throw, as the failure cases
    // further down show.
    EXPECT_NO_THROW(partial = LoadPicture(cut));
    ASSERT_EQ(partial.size(), QSize(256, 256));
    // The first rows lie wholly in the half that is there.
    for (int y = 0; y < 64; ++y)
        ASSERT_EQ(std::memcmp(partial.constScanLine(y), full.constScanLine(y), std::size_t(full.bytesPerLine())), 0)
            << "row " << y;
    // Without a difference lower down, the cut would have taken nothing from the picture and the
    // equal rows would prove little.
    EXPECT_NE(partial, full);
}

TEST(PictureLoadingTest, BitmapsKeepTheirOwnDepthUntilAJpegReplacesThem)
{
    TempFolder folder;
    const QImage palette = Palette8(40, 30);
    const std::string palettePath = WriteBmp(folder, "palette.bmp", palette);
    const std::string truePath = WriteBmp(folder, "TRUE.BMP", Quadrants(40, 30));
    // Any other ending goes to the bitmap reader too.
    const std::string mixedPath = WriteBmp(folder, "mixed.Jpg", palette);
    const std::string jpegPath = test::WriteJpeg(folder.Path() + "/after.jpg", 48, 20);

    // One control takes all the pictures in turn, so a depth or palette left over from the one
    // before would show.
    ImageControl control;
    control.SetPicture(LoadPicture(palettePath));
    EXPECT_EQ(control.Picture().depth(), 8);
    EXPECT_EQ(control.Picture().size(), QSize(40, 30));
    EXPECT_EQ(control.Picture().colorTable(), palette.colorTable());
    // The index is compared as well as the table: the same colours under reordered indices would
    // still be a converted picture.
    EXPECT_EQ(control.Picture().pixelIndex(7, 5), palette.pixelIndex(7, 5));

    control.SetPicture(LoadPicture(jpegPath));
    EXPECT_EQ(control.Picture().depth(), 32);
    EXPECT_EQ(control.Picture().size(), QSize(48, 20));

    control.SetPicture(LoadPicture(truePath));
    // Qt writes an RGB32 picture as a 24-bit bitmap, and loading keeps that depth instead of
    // widening it to 32.
    EXPECT_EQ(control.Picture().depth(), 24);
    ExpectUprightQuadrants(control.Picture());

    control.SetPicture(LoadPicture(mixedPath));
    EXPECT_EQ(control.Picture().depth(), 8);
}

TEST(PictureLoadingTest, PathsAreFileSystemBytes)
{
    TempFolder folder;
    // Passing this name through a QString decoded as UTF-8 would replace the odd bytes and so name
    // a file that does not exist.
    const std::string name = "caf\xe9 \xff\xfe.jpg"; // not UTF-8
    const std::string path = WriteJpegPicture(folder.Path() + "/" + name, Quadrants(32, 32));
    EXPECT_EQ(LoadPicture(path).size(), QSize(32, 32));
}

// The length is read from the file itself, so the expected text stays right when a cut falls
// elsewhere because libjpeg writes its headers differently.
std::string EndsEarly(const std::string& path, int code)
{
    return "This JPEG file ends early, after " + std::to_string(ReadBytes(path).size())
        + " bytes, before its picture data. JPEG error #" + std::to_string(code);
}

std::string WritePng(const TempFolder& folder, const std::string& name)
{
    const std::string path = folder.Path() + "/" + name;
    QImageWriter writer(QString::fromStdString(path), "png");
    if (!writer.write(Quadrants(8, 8)))
        throw std::runtime_error("cannot write " + path);
    return path;
}

TEST(PictureLoadingTest, FailuresLeaveTheControlAsItWasAndSayWhy)
{
    TempFolder folder;
    const std::string tooLarge = "The picture is too large to open: ";
    const std::string tail = " pixels need more memory than this computer has";
    // Both members are functions because a file is made only when its case is reached, and some
    // texts need the finished file: its path, or its length for EndsEarly.
    const struct {
        const char* what;
        std::function<std::string()> make;
        std::function<std::string(const std::string& path)> text;
    } cases[] = {
        { "missing jpg", [&] { return folder.Path() + "/gone.jpg"; },
            [](const std::string& path) { return "Cannot open file " + path; } },
        { "missing bmp", [&] { return folder.Path() + "/gone.bmp"; },
            [](const std::string& path) { return "Cannot open file " + path; } },
        { "folder named jpg", [&] { return folder.MakeFolder("folder.jpg"); },
            [](const std::string& path) { return "Cannot open file " + path; } },
        { "text named jpg", [&] { return folder.WriteFile("text.jpg", "just some text, not a picture"); },
            [](const std::string&) {
                return "This file is not a JPEG picture. JPEG error #" + std::to_string(JERR_NO_SOI);
            } },
        { "png named jpg", [&] { return WritePng(folder, "png.jpg"); },
            [](const std::string&) {
                return "This file is not a JPEG picture but a PNG picture. JPEG error #" + std::to_string(JERR_NO_SOI);
            } },
        { "bmp named jpg", [&] { return WriteBmp(folder, "bmp.jpg", Quadrants(8, 8)); },
            [](const std::string&) {
                // The first bytes decide what the file is called in the report, while its name
                // alone decided which reader was tried.
                return "This file is not a JPEG picture but a BMP picture. JPEG error #" + std::to_string(JERR_NO_SOI);
            } },
        { "empty jpg", [&] { return folder.WriteFile("empty.jpg", ""); },
            [](const std::string&) {
                return "This file is empty: it holds no picture. JPEG error #" + std::to_string(JERR_INPUT_EMPTY);
            } },
        { "header cut off", [&] { return test::CutJpeg(folder, "cut header.jpg", "\xFF\xC4", 9); },
            [](const std::string& path) { return EndsEarly(path, JERR_BAD_HUFF_TABLE); } },
        { "frame header cut off", [&] { return test::CutJpeg(folder, "cut frame.jpg", "\xFF\xC0", 7); },
            [](const std::string& path) { return EndsEarly(path, JERR_BAD_LENGTH); } },
        { "no scan", [&] { return test::CutJpeg(folder, "no scan.jpg", "\xFF\xDA", 0); },
            [](const std::string& path) { return EndsEarly(path, JERR_SOF_NO_SOS); } },
        { "text named bmp", [&] { return folder.WriteFile("text.bmp", "just some text, not a picture"); },
            [](const std::string&) { return std::string("Bitmap image is not valid"); } },
        { "empty bmp", [&] { return folder.WriteFile("empty.bmp", ""); },
            [](const std::string&) { return std::string("Bitmap image is not valid"); } },
        { "jpeg named bmp", [&] { return test::WriteJpeg(folder.Path() + "/really.bmp", 8, 8); },
            [](const std::string&) { return std::string("Bitmap image is not valid"); } },
        { "bmp without pixels", [&] { return test::HugeBmp(folder, "bare.bmp", 64, 64); },
            [](const std::string&) {
                // 54 bytes are the two headers of a plain bitmap, 14 and 40. The headers are
                // sound, so the report can say what is missing before the general text.
                return std::string("This bitmap file ends early, after 54 bytes, before most of its picture data. "
                                   "Bitmap image is not valid");
            } },
        { "65535 x 65535 jpg", [&] { return test::HugeJpeg(folder, "huge.jpg", 65535, 65535); },
            [&](const std::string&) {
                // 65535 is above the 65500 that libjpeg accepts, so the refusal comes from libjpeg
                // and carries its number. Pictures refused for memory alone, such as the bitmap
                // below, have no number.
                return tooLarge + "65535 x 65535" + tail + ". JPEG error #" + std::to_string(JERR_IMAGE_TOO_BIG);
            } },
        { "bmp of a million squared", [&] { return test::HugeBmp(folder, "huge.bmp", 1000000, -1000000); },
            [&](const std::string&) { return tooLarge + "1000000 x 1000000" + tail; } },
    };
    ImageControl control;
    const QImage before = Quadrants(20, 10);
    control.SetPicture(before);
    for (const auto& c : cases) {
        const std::string path = c.make();
        try {
            control.SetPicture(LoadPicture(path));
            // Reached only if nothing was thrown. An exception other than AppError is not caught
            // here and ends the whole test as a failure.
            ADD_FAILURE() << c.what << " loaded";
        } catch (const AppError& error) {
            EXPECT_EQ(error.what(), c.text(path)) << c.what;
        }
        // cacheKey identifies the image data itself, so equality shows that the control still
        // holds the very same picture, not just one that looks alike.
        EXPECT_EQ(control.Picture().cacheKey(), before.cacheKey()) << c.what;
    }
}

TEST(PictureLoadingTest, DamageInsideTheHeaderIsReportedWhereItIs)
{
    TempFolder folder;
    const std::string whole = ReadBytes(test::WriteJpeg(folder.Path() + "/whole.jpg", 16, 16));
    // A segment is two bytes of marker, two of length, then its contents from offset 4. Offset 8
    // of a frame header is the low byte of the width: 16 is stored as 00 10, so clearing that byte
    // makes it 0. Offset 1 changes the marker itself, turning the baseline frame C0 into C5.
    const struct {
        const char* what;
        const char* marker;
        std::size_t at; // the byte changed, counted from the marker
        char value;
        std::string text; // what the report says before the place
    } cases[] = {
        { "bad table number", "\xFF\xC4", 4, '\x7F', "This JPEG file is damaged at byte " },
        { "zero width", "\xFF\xC0", 8, '\0', "This JPEG file is damaged at byte " },
        { "bad segment length", "\xFF\xDB", 3, '\x01', "This JPEG file is damaged at byte " },
        { "hierarchical frame", "\xFF\xC0", 1, '\xC5',
            "This JPEG picture is stored in a way this program cannot read" },
    };
    ImageControl control;
    const QImage before = Quadrants(4, 4);
    control.SetPicture(before);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = whole;
        const std::size_t segment = bytes.find(c.marker);
        ASSERT_NE(segment, std::string::npos);
        // The length is big-endian and counts its own two bytes but not the marker. A segment at
        // offset 20 with length bytes 00 43 ends at 20 + 2 + 67 = 89. The casts keep bytes from
        // 0x80 up from turning negative. This must come before the change below, since one case
        // overwrites the length.
        const std::size_t segmentEnd
            = segment + 2 + ((std::size_t(uchar(bytes[segment + 2])) << 8) | uchar(bytes[segment + 3]));
        bytes[segment + c.at] = c.value;
        const std::string path = folder.WriteFile(std::string(c.what) + ".jpg", bytes);
        std::string text;
        try {
            control.SetPicture(LoadPicture(path));
            ADD_FAILURE() << "loaded";
        } catch (const AppError& error) {
            text = error.what();
        }
        EXPECT_EQ(control.Picture().cacheKey(), before.cacheKey());
        ASSERT_EQ(text.compare(0, c.text.size(), c.text), 0) << text;
        // libjpeg's number stays last, where the user always found it.
        const std::size_t number = text.rfind(". JPEG error #");
        ASSERT_NE(number, std::string::npos) << text;
        // 14 is the length of ". JPEG error #", so the number starts right after it.
        EXPECT_GT(std::stoi(text.substr(number + 14)), 0) << text;
        // Only the texts that end in a space lead on to a byte position; the hierarchical frame is
        // reported without one.
        if (c.text.back() == ' ') {
            // libjpeg gives up at the segment it cannot read: the place named
            // (counted from 1) lies in the damaged segment.
            const std::size_t place = std::stoul(text.substr(c.text.size()));
            // With a segment from offset 20 up to 89, the places that pass are 21 to 89: its first
            // byte, at offset 20, is byte 21 when counting from 1.
            EXPECT_GT(place, segment) << text;
            EXPECT_LE(place, segmentEnd) << text;
        }
    }
}

TEST(PictureLoadingTest, PictureKindsAreToldByTheirFirstBytes)
{
    // The TIFF and RIFF rows give a length because a plain literal would end at its first zero
    // byte, leaving "MM" of the big-endian TIFF mark. RIFF alone is not enough for WebP, as the
    // WAVE row shows. "RIFF" and "\x89PN" stop inside a signature, so the check must not read past
    // the end.
    const struct {
        std::string start;
        const char* kind;
    } cases[] = {
        { "\x89PNG\r\n\x1a\n\0\0", "PNG" },
        { "GIF89a..", "GIF" },
        { "GIF87a", "GIF" },
        { "BM6\0\0\0", "BMP" },
        { std::string("II*\0\x08\0", 6), "TIFF" },
        { std::string("MM\0*\0\0", 6), "TIFF" },
        { std::string("RIFF\x10\0\0\0WEBPVP8 ", 16), "WebP" },
        { std::string("RIFF\x10\0\0\0WAVEfmt ", 16), "" },
        { "RIFF", "" },
        { "\x89PN", "" },
        { "just some text", "" },
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(PictureKindOf(c.start), c.kind) << c.start;
}

TEST(PictureLoadingTest, AHeaderAnnouncingAHugePictureIsRefusedForItsSizeEvenWithoutData)
{
    // Only a frame header: what a hostile file needs to make a viewer take
    // 12 GB before it finds there is nothing to decode.
    TempFolder folder;
    const std::string headerOnly = test::FrameOnlyJpeg(folder, "header only.jpg", 65500, 65500);
    std::string text;
    try {
        LoadPicture(headerOnly);
        ADD_FAILURE() << "loaded";
    } catch (const AppError& error) {
        text = error.what();
    }
    // The product is 12,870,750,000 bytes, too much for 32 bits, hence the ull. Where the limit is
    // higher the size passes, and the file then fails for having no scan, so either machine has an
    // exact text to expect.
    if (65500ull * 65500ull * 3 > PictureMemoryLimit())
        EXPECT_EQ(
            text, "The picture is too large to open: 65500 x 65500 pixels need more memory than this computer has");
    else
        EXPECT_EQ(text, EndsEarly(headerOnly, JERR_SOF_NO_SOS));
}

TEST(PictureLoadingTest, JpegLargerThanHalfTheMemoryIsRefusedBeforeDecoding)
{
    // The largest picture libjpeg itself accepts; refused only where the
    // machine cannot hold two of it.
    const std::uint64_t bytes = 65500ull * 65500ull * 3;
    // A picture of exactly the limit is still accepted, so it is skipped too. Skipping comes
    // before the file is made and spares a large machine from decoding nearly 13 GB.
    if (bytes <= PictureMemoryLimit())
        GTEST_SKIP() << "this machine could hold the picture";
    TempFolder folder;
    try {
        LoadPicture(test::HugeJpeg(folder, "big.jpg", 65500, 65500));
        ADD_FAILURE() << "loaded";
    } catch (const AppError& error) {
        // No JPEG number follows: the size is one libjpeg would take, and the refusal is for
        // memory alone.
        EXPECT_EQ(std::string(error.what()),
            "The picture is too large to open: 65500 x 65500 pixels need more memory than this computer has");
    }
}

} // namespace
} // namespace tavo
