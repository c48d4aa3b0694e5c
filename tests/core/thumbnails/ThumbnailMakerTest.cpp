// Thumbnails made for a cell: the DCT scale, the picture shown upright and
// true to a careful reduction, its colour profile kept, and damaged files
// refused or shown as far as they go.
#include "core/thumbnails/ThumbnailMaker.h"
#include "core/base/AppError.h"
#include "core/pictures/ExifOrientation.h"
#include "support/TestFiles.h"
#include "support/TestJpeg.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImage>
#include <QImageReader>
#include <QTransform>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <libexif/exif-data.h>
#include <memory>
#include <ostream>
#include <vector>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include "core/pictures/BitmapMemory.h"

namespace tavo {
namespace {

using test::JpegOptions;
using test::TempFolder;
using test::WriteJpegPicture;

Thumbnail ThumbnailOf(
    const std::string& path, QSize cell = QSize(260, 192), qreal ratio = 1, const StopAsked& stop = {})
{
    const test::File file = test::OpenFile(path);
    const std::size_t last = path.size() - 3;
    return MakeThumbnail(file.get(), path.compare(last, 3, "bmp") == 0, cell, ratio, stop);
}

// Says stop from its stopAt-th question on, and counts the questions.
struct CountedStop {
    int stopAt = INT_MAX;
    int asked = 0;
    StopAsked Ask()
    {
        return [this] { return ++asked >= stopAt; };
    }
};

QImage Decoded(const Thumbnail& thumbnail)
{
    return QImage::fromData(thumbnail.jpeg, "JPG").convertToFormat(QImage::Format_RGB888);
}

// Smooth shapes, fine stripes and grain: what a photograph holds.
QImage DetailedPicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB888);
    std::uint32_t seed = 12345;
    for (int y = 0; y < height; ++y) {
        uchar* line = picture.scanLine(y);
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int grain = int(seed >> 27) - 16;
            const double wave = std::sin(x * 0.013) * std::cos(y * 0.021);
            line[x * 3] = uchar(std::clamp(int(128 + 90 * wave) + grain, 0, 255));
            line[x * 3 + 1] = uchar(std::clamp(x * 255 / width + ((x / 3 + y / 5) % 2) * 40 - 20 + grain, 0, 255));
            line[x * 3 + 2] = uchar(std::clamp(y * 255 / height + grain, 0, 255));
        }
    }
    return picture;
}

// Each output pixel as the exact mean of the source area it covers, in
// double precision.
QImage ReferenceReduction(const QImage& source, QSize target)
{
    const QImage rgb = source.convertToFormat(QImage::Format_RGB888);
    const double sx = double(rgb.width()) / target.width();
    const double sy = double(rgb.height()) / target.height();
    QImage out(target, QImage::Format_RGB888);
    for (int ty = 0; ty < target.height(); ++ty) {
        for (int tx = 0; tx < target.width(); ++tx) {
            double sum[3] = { 0, 0, 0 };
            double area = 0;
            for (int y = int(ty * sy); y < std::min(rgb.height(), int(std::ceil((ty + 1) * sy))); ++y) {
                const double hy = std::min((ty + 1) * sy, y + 1.0) - std::max(ty * sy, double(y));
                for (int x = int(tx * sx); x < std::min(rgb.width(), int(std::ceil((tx + 1) * sx))); ++x) {
                    const double hx = std::min((tx + 1) * sx, x + 1.0) - std::max(tx * sx, double(x));
                    const uchar* p = rgb.constScanLine(y) + x * 3;
                    for (int c = 0; c < 3; ++c)
                        sum[c] += hx * hy * p[c];
                    area += hx * hy;
                }
            }
            uchar* q = out.scanLine(ty) + tx * 3;
            for (int c = 0; c < 3; ++c)
                q[c] = uchar(std::lround(sum[c] / area));
        }
    }
    return out;
}

double MeanError(const QImage& a, const QImage& b)
{
    double total = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width() * 3; ++x)
            total += std::abs(int(a.constScanLine(y)[x]) - int(b.constScanLine(y)[x]));
    return total / (double(a.width()) * a.height() * 3);
}

struct ScaleCase {
    QSize stored;
    int orientation;
    QSize cell;
    qreal ratio;
    int denominator;
    QSize size; // of the thumbnail
};

std::ostream& operator<<(std::ostream& out, const ScaleCase& c)
{
    return out << c.stored.width() << "x" << c.stored.height() << " orientation " << c.orientation << " in "
               << c.cell.width() << "x" << c.cell.height() << " at " << c.ratio;
}

TEST(ThumbnailMaker, DecodesAtTheSmallestScaleThatCoversTheThumbnail)
{
    const QSize cell(260, 192);
    const std::vector<ScaleCase> cases = {
        // A 12 MP photo: 1/8 gives 500 x 375, enough for 256 x 192 but not for 512 x 384.
        { { 4000, 3000 }, 1, cell, 1, 8, { 256, 192 } },
        { { 4000, 3000 }, 1, cell, 2, 4, { 512, 384 } },
        { { 4000, 3000 }, 1, cell, 1.5, 8, { 384, 288 } },
        // Upright it is 4000 x 3000 again.
        { { 3000, 4000 }, 6, cell, 1, 8, { 256, 192 } },
        { { 3000, 4000 }, 1, cell, 1, 8, { 144, 192 } },
        { { 3000, 4000 }, 8, cell, 2, 4, { 512, 384 } },
        // 1/8 gives exactly the thumbnail; a little smaller and 1/8 falls short.
        { { 2080, 1536 }, 1, cell, 1, 8, { 260, 192 } },
        { { 2072, 1530 }, 1, cell, 1, 4, { 260, 192 } },
        { { 2080, 1536 }, 1, cell, 2, 4, { 520, 384 } },
        { { 1000, 750 }, 1, cell, 1, 2, { 256, 192 } },
        { { 1000, 750 }, 1, cell, 2, 1, { 512, 384 } },
        { { 6000, 1000 }, 1, cell, 1, 8, { 260, 43 } },
        // Smaller than the cell: kept as it is, decoded whole.
        { { 200, 150 }, 1, cell, 1, 1, { 200, 150 } },
        { { 200, 150 }, 1, cell, 2, 1, { 200, 150 } },
        { { 16, 16 }, 5, QSize(8, 8), 1, 2, { 8, 8 } },
    };
    for (const ScaleCase& c : cases) {
        const QSize upright = c.orientation >= 5 ? c.stored.transposed() : c.stored;
        EXPECT_EQ(ThumbnailScaleDenominator(c.stored, c.orientation, c.cell, c.ratio), c.denominator) << c;
        EXPECT_EQ(ThumbnailSize(upright, c.cell, c.ratio), c.size) << c;
    }
}

TEST(ThumbnailMaker, ComesCloseToACarefulReductionOfThePicture)
{
    TempFolder folder;
    struct Case {
        QSize picture;
        QSize cell;
        qreal ratio;
    };
    // 1/8, 1/4 and a whole decode, then the area filter.
    const std::vector<Case> cases = { { { 2400, 1800 }, { 260, 192 }, 1 }, { { 1600, 1200 }, { 260, 192 }, 1 },
        { { 640, 400 }, { 260, 192 }, 2 }, { { 500, 300 }, { 130, 96 }, 1 } };
    for (const Case& c : cases) {
        const QImage picture = DetailedPicture(c.picture.width(), c.picture.height());
        const std::string path
            = WriteJpegPicture(folder.Path() + "/detail.jpg", picture, JpegOptions { false, false, 95 });
        const Thumbnail thumbnail = ThumbnailOf(path, c.cell, c.ratio);
        const QImage served = Decoded(thumbnail);
        ASSERT_EQ(served.size(), ThumbnailSize(c.picture, c.cell, c.ratio));
        // The reference reduces the picture as the file holds it.
        const QImage reference = ReferenceReduction(QImage(QString::fromStdString(path)), served.size());
        // Encoding the thumbnail as a JPEG costs one to four levels in 256 on
        // a grainy picture; the scaled decode and the filter may add half a
        // level at most. A wrong filter or an offset costs several.
        const double error = MeanError(served, reference);
        const double encodingAlone = MeanError(Decoded(Thumbnail { EncodeThumbnail(reference, {}), {} }), reference);
        EXPECT_LT(error, 4.0) << c.picture.width() << "x" << c.picture.height();
        EXPECT_LT(error, encodingAlone + 0.5) << c.picture.width() << "x" << c.picture.height();
    }
}

// The EXIF orientations as a browser applies them, built with Qt's own
// transforms rather than ours.
QImage AsShown(const QImage& stored, int orientation)
{
    switch (orientation) {
    case 2:
        return stored.mirrored(true, false);
    case 3:
        return stored.mirrored(true, true);
    case 4:
        return stored.mirrored(false, true);
    case 5:
        return stored.transformed(QTransform(0, 1, 1, 0, 0, 0));
    case 6:
        return stored.transformed(QTransform().rotate(90));
    case 7:
        return stored.transformed(QTransform(0, -1, -1, 0, 0, 0));
    case 8:
        return stored.transformed(QTransform().rotate(270));
    default:
        return stored;
    }
}

TEST(ThumbnailMaker, ShowsEachOfTheEightOrientationsUpright)
{
    TempFolder folder;
    // Three colours in three corners tell every turn and mirror apart.
    QImage stored(1600, 1040, QImage::Format_RGB888);
    stored.fill(QColor(240, 240, 240));
    for (int y = 0; y < 520; ++y)
        for (int x = 0; x < 800; ++x) {
            stored.setPixelColor(x, y, QColor(220, 30, 30));
            stored.setPixelColor(x + 800, y, QColor(30, 200, 40));
            stored.setPixelColor(x, y + 520, QColor(30, 40, 210));
        }
    for (int orientation = 1; orientation <= 8; ++orientation) {
        JpegOptions options;
        options.exifOrientation = orientation;
        const std::string path = WriteJpegPicture(folder.Path() + "/turned.jpg", stored, options);
        const QImage served = Decoded(ThumbnailOf(path));
        const QImage expected = AsShown(stored, orientation).convertToFormat(QImage::Format_RGB888);
        ASSERT_EQ(served.size(), ThumbnailSize(expected.size(), QSize(260, 192), 1)) << orientation;
        for (const auto& at : { QPointF(0.25, 0.25), QPointF(0.75, 0.25), QPointF(0.25, 0.75), QPointF(0.75, 0.75) }) {
            const QColor want = expected.pixelColor(int(at.x() * expected.width()), int(at.y() * expected.height()));
            const QColor got = served.pixelColor(int(at.x() * served.width()), int(at.y() * served.height()));
            EXPECT_LT(std::abs(want.red() - got.red()) + std::abs(want.green() - got.green())
                    + std::abs(want.blue() - got.blue()),
                30)
                << "orientation " << orientation << " at " << at.x() << "," << at.y();
        }
    }
}

// A baseline or progressive JPEG of one colour, with an ICC profile and an
// EXIF block carrying thumbnail, when given.
std::string WriteJpegWith(const std::string& path, QSize size, QColor colour, bool progressive,
    const QByteArray& profile, const QByteArray& exifThumbnail)
{
    QImage picture(size, QImage::Format_RGB888);
    picture.fill(colour);
    const test::File file = test::OpenFile(path, "wb");
    jpeg_compress_struct info {};
    jpeg_error_mgr errors {};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file.get());
    info.image_width = JDIMENSION(size.width());
    info.image_height = JDIMENSION(size.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    if (progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    if (!exifThumbnail.isEmpty()) {
        std::unique_ptr<ExifData, void (*)(ExifData*)> exif(exif_data_new(), &exif_data_unref);
        exif->data = static_cast<unsigned char*>(malloc(std::size_t(exifThumbnail.size())));
        std::memcpy(exif->data, exifThumbnail.constData(), std::size_t(exifThumbnail.size()));
        exif->size = unsigned(exifThumbnail.size());
        unsigned char* block = nullptr;
        unsigned int blockSize = 0;
        exif_data_save_data(exif.get(), &block, &blockSize);
        jpeg_write_marker(&info, JPEG_APP0 + 1, block, blockSize);
        free(block);
    }
    if (!profile.isEmpty())
        jpeg_write_icc_profile(&info, reinterpret_cast<const JOCTET*>(profile.constData()), unsigned(profile.size()));
    while (info.next_scanline < info.image_height) {
        JSAMPROW row[] = { picture.scanLine(int(info.next_scanline)) };
        jpeg_write_scanlines(&info, row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return path;
}

QByteArray JpegBytes(QSize size, QColor colour)
{
    QImage picture(size, QImage::Format_RGB888);
    picture.fill(colour);
    return EncodeThumbnail(picture, {});
}

QByteArray ProfileOf(const QByteArray& jpeg)
{
    jpeg_decompress_struct info {};
    jpeg_error_mgr errors {};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(
        &info, reinterpret_cast<const unsigned char*>(jpeg.constData()), static_cast<unsigned long>(jpeg.size()));
    jpeg_save_markers(&info, JPEG_APP0 + 2, 0xFFFF);
    jpeg_read_header(&info, TRUE);
    JOCTET* data = nullptr;
    unsigned int size = 0;
    QByteArray profile;
    if (jpeg_read_icc_profile(&info, &data, &size))
        profile = QByteArray(reinterpret_cast<const char*>(data), int(size));
    free(data);
    jpeg_destroy_decompress(&info);
    return profile;
}

TEST(ThumbnailMaker, CarriesTheColourProfileIntoTheThumbnail)
{
    TempFolder folder;
    const QByteArray displayP3 = QColorSpace(QColorSpace::DisplayP3).iccProfile();
    ASSERT_FALSE(displayP3.isEmpty());
    const std::string tagged
        = WriteJpegWith(folder.Path() + "/p3.jpg", { 1200, 900 }, QColor(200, 60, 60), false, displayP3, {});
    const Thumbnail thumbnail = ThumbnailOf(tagged);
    EXPECT_EQ(ProfileOf(thumbnail.jpeg), displayP3);
    EXPECT_EQ(QImage::fromData(thumbnail.jpeg).colorSpace(), QColorSpace(QColorSpace::DisplayP3));

    const std::string plain
        = WriteJpegWith(folder.Path() + "/plain.jpg", { 1200, 900 }, QColor(200, 60, 60), false, {}, {});
    EXPECT_TRUE(ProfileOf(ThumbnailOf(plain).jpeg).isEmpty());
}

TEST(ThumbnailMaker, AProgressiveJpegUsesItsExifThumbnailWhenLargeEnough)
{
    TempFolder folder;
    const QColor main(220, 30, 30);
    const QColor stored(30, 40, 210);
    struct Case {
        bool progressive;
        QSize exifThumbnail;
        QColor expected;
    };
    const std::vector<Case> cases = {
        { true, { 320, 240 }, stored },
        // Too small for the cell: the picture itself is decoded.
        { true, { 160, 120 }, main },
        // A baseline picture decodes fast at 1/8: its own pixels are used.
        { false, { 320, 240 }, main },
    };
    for (const Case& c : cases) {
        const std::string path = WriteJpegWith(
            folder.Path() + "/camera.jpg", { 2400, 1800 }, main, c.progressive, {}, JpegBytes(c.exifThumbnail, stored));
        const QImage served = Decoded(ThumbnailOf(path));
        EXPECT_EQ(served.size(), QSize(256, 192));
        const QColor centre = served.pixelColor(served.width() / 2, served.height() / 2);
        EXPECT_LT(std::abs(centre.red() - c.expected.red()) + std::abs(centre.blue() - c.expected.blue()), 30)
            << c.progressive << " " << c.exifThumbnail.width();
    }
}

// The header of a baseline JPEG with its announced size changed.
std::string WithAnnouncedSize(std::string jpeg, int width, int height)
{
    for (std::size_t i = 0; i + 8 < jpeg.size(); ++i) {
        const auto marker = uchar(jpeg[i + 1]);
        if (uchar(jpeg[i]) == 0xFF && (marker == 0xC0 || marker == 0xC2)) {
            jpeg[i + 5] = char(height >> 8), jpeg[i + 6] = char(height & 0xFF);
            jpeg[i + 7] = char(width >> 8), jpeg[i + 8] = char(width & 0xFF);
            return jpeg;
        }
    }
    return jpeg;
}

// Where the n-th scan's header (SOS marker) starts, 1 for the first; npos
// when there are fewer. Entropy-coded data stuffs every 0xFF with 0x00, so
// only a marker gives 0xFF followed by another byte.
std::size_t ScanStart(const std::string& jpeg, int n)
{
    for (std::size_t i = 0; i + 1 < jpeg.size(); ++i) {
        if (uchar(jpeg[i]) == 0xFF && uchar(jpeg[i + 1]) == 0xDA && --n == 0)
            return i;
    }
    return std::string::npos;
}

// Where the first scan's data ends: at the first marker after its header.
std::size_t EndOfFirstScan(const std::string& jpeg)
{
    const std::size_t sos = ScanStart(jpeg, 1);
    const std::size_t length = std::size_t(uchar(jpeg[sos + 2])) << 8 | uchar(jpeg[sos + 3]);
    for (std::size_t i = sos + 2 + length; i + 1 < jpeg.size(); ++i) {
        const auto next = uchar(jpeg[i + 1]);
        if (uchar(jpeg[i]) == 0xFF && next != 0x00 && !(next >= 0xD0 && next <= 0xD7))
            return i;
    }
    return jpeg.size();
}

// The n-th scan's header names a component the frame does not have: a
// fatal error for a reader that gets there.
std::string WithBadScan(std::string jpeg, int n)
{
    jpeg[ScanStart(jpeg, n) + 5] = char(0x7F);
    return jpeg;
}

double ShareOfPixelsOff(const QImage& a, const QImage& b, int levels)
{
    long off = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width() * 3; ++x)
            off += std::abs(int(a.constScanLine(y)[x]) - int(b.constScanLine(y)[x])) > levels;
    return double(off) / (double(a.width()) * a.height() * 3);
}

TEST(ThumbnailMaker, AProgressiveJpegAtAnEighthGivesFromItsFirstScansWhatTheWholeFileGives)
{
    TempFolder folder;
    const QImage picture = DetailedPicture(2400, 1800);
    struct Case {
        const char* name;
        bool grey;
        bool fullChroma;
        int orientation;
        int quality;
        bool cutAfterFirstScan;
    };
    const std::vector<Case> cases = {
        { "colour 4:2:0", false, false, 1, 90, false },
        { "colour 4:4:4", false, true, 1, 90, false },
        { "grey", true, false, 1, 90, false },
        { "colour 4:2:0, quality 75", false, false, 1, 75, false },
        { "colour 4:2:0, turned", false, false, 6, 90, false },
        { "colour 4:4:4, mirrored", false, true, 4, 90, false },
        { "grey, turned", true, false, 8, 90, false },
        { "colour 4:2:0, first scan only", false, false, 1, 90, true },
        { "colour 4:4:4, turned, first scan only", false, true, 5, 90, true },
        { "grey, first scan only", true, false, 1, 90, true },
    };
    for (const Case& c : cases) {
        JpegOptions options;
        options.grayscale = c.grey;
        options.fullChroma = c.fullChroma;
        options.exifOrientation = c.orientation;
        options.quality = c.quality;
        options.progressive = true;
        const std::string whole = test::ReadFile(WriteJpegPicture(folder.Path() + "/whole.jpg", picture, options));
        ASSERT_NE(ScanStart(whole, 2), std::string::npos) << c.name;
        const std::string path = c.cutAfterFirstScan
            ? folder.WriteFile("first.jpg", whole.substr(0, EndOfFirstScan(whole)))
            : folder.Path() + "/whole.jpg";
        Thumbnail thumbnail;
        ASSERT_NO_THROW(thumbnail = ThumbnailOf(path)) << c.name;
        const QImage served = Decoded(thumbnail);
        // The whole file decoded in full by Qt's reader, shown upright and
        // reduced with care; and what a baseline copy of it gives today.
        QImageReader reader(QString::fromStdString(folder.Path() + "/whole.jpg"));
        reader.setAutoTransform(false);
        const QImage full = AsShown(reader.read(), c.orientation);
        ASSERT_EQ(served.size(), ThumbnailSize(full.size(), QSize(260, 192), 1)) << c.name;
        const QImage reference = ReferenceReduction(full, served.size());
        JpegOptions baseline = options;
        baseline.progressive = false;
        const QImage today = Decoded(ThumbnailOf(WriteJpegPicture(folder.Path() + "/baseline.jpg", picture, baseline)));
        const double error = MeanError(served, reference);
        EXPECT_LT(error, MeanError(today, reference) + 0.75) << c.name;
        EXPECT_LT(error, 4.0) << c.name;
        // Blocks, or a picture smoothed across them, would put many pixels
        // far off; grain and the encoding put a few.
        EXPECT_LT(ShareOfPixelsOff(served, reference, 16), ShareOfPixelsOff(today, reference, 16) + 0.01) << c.name;
    }
}

TEST(ThumbnailMaker, AProgressiveJpegAtAnEighthNeverReadsPastTheScansItNeeds)
{
    TempFolder folder;
    JpegOptions options;
    options.progressive = true;
    const std::string whole
        = test::ReadFile(WriteJpegPicture(folder.Path() + "/whole.jpg", DetailedPicture(2400, 1800), options));
    const std::string damaged = folder.WriteFile("damaged.jpg", WithBadScan(whole, 2));
    for (const std::string& path : { folder.Path() + "/whole.jpg", damaged }) {
        const test::File file = test::OpenFile(path);
        const Thumbnail thumbnail = MakeThumbnail(file.get(), false, QSize(260, 192), 1);
        EXPECT_EQ(Decoded(thumbnail).size(), QSize(256, 192)) << path;
        // The file is read in large blocks; what was taken is its start.
        EXPECT_LT(std::ftell(file.get()), long(whole.size() / 4)) << path;
    }
}

TEST(ThumbnailMaker, AProgressiveJpegWithADamagedLaterScanShowsTheScansBeforeIt)
{
    TempFolder folder;
    const QImage picture = DetailedPicture(1600, 1200);
    JpegOptions options;
    options.progressive = true;
    const std::string whole = test::ReadFile(WriteJpegPicture(folder.Path() + "/whole.jpg", picture, options));
    // Damaged where a scan starts, the file shows what it shows when cut
    // there (but for libjpeg's smoothing of what is missing, which cannot
    // read on past the damage): closer to that than to any other cut. At 1/2
    // every scan shows.
    const QSize cell(800, 600);
    const std::vector<int> scans = { 2, 3, 6, 8 };
    std::vector<QImage> cuts;
    for (const int scan : scans) {
        ASSERT_NE(ScanStart(whole, scan), std::string::npos);
        cuts.push_back(
            Decoded(ThumbnailOf(folder.WriteFile("cut.jpg", whole.substr(0, ScanStart(whole, scan))), cell)));
    }
    for (std::size_t i = 0; i < scans.size(); ++i) {
        Thumbnail shown;
        ASSERT_NO_THROW(shown = ThumbnailOf(folder.WriteFile("damaged.jpg", WithBadScan(whole, scans[i])), cell))
            << scans[i];
        const QImage served = Decoded(shown);
        ASSERT_EQ(served.size(), cuts[i].size()) << scans[i];
        for (std::size_t j = 0; j < scans.size(); ++j) {
            if (j != i) {
                EXPECT_LT(MeanError(served, cuts[i]), MeanError(served, cuts[j])) << scans[i] << " " << scans[j];
            }
        }
    }
}

TEST(ThumbnailMaker, DamagedOrHostileFilesAreRefusedOrShownAsFarAsTheyGo)
{
    TempFolder folder;
    const QImage red = [] {
        QImage picture(1600, 1200, QImage::Format_RGB888);
        picture.fill(QColor(220, 30, 30));
        return picture;
    }();
    const std::string whole = test::ReadFile(WriteJpegPicture(folder.Path() + "/whole.jpg", red));
    JpegOptions progressive;
    progressive.progressive = true;
    const std::string wholeProgressive = test::ReadFile(WriteJpegPicture(folder.Path() + "/p.jpg", red, progressive));
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        red.save(&buffer, "PNG");
    }
    std::string hugeBitmap = test::ReadFile([&] {
        QImage small(4, 4, QImage::Format_RGB888);
        small.fill(Qt::red);
        small.save(QString::fromStdString(folder.Path() + "/small.bmp"), "BMP");
        return folder.Path() + "/small.bmp";
    }());
    // A BITMAPINFOHEADER announcing 60000 x 60000 pixels.
    hugeBitmap[18] = char(0x60), hugeBitmap[19] = char(0xEA), hugeBitmap[20] = 0, hugeBitmap[21] = 0;
    hugeBitmap[22] = char(0x60), hugeBitmap[23] = char(0xEA), hugeBitmap[24] = 0, hugeBitmap[25] = 0;

    struct Case {
        const char* name;
        std::string bytes;
        QSize served; // empty: refused
    };
    const std::vector<Case> cases = {
        { "empty.jpg", "", {} },
        { "png.jpg", png.toStdString(), {} },
        { "text.jpg", "<html><script>alert(1)</script></html>", {} },
        // Cut off before its scan: nothing to show.
        { "header-only.jpg", whole.substr(0, 600), {} },
        // Cut off just after the scan's header: shown, grey.
        { "scan-cut.jpg", whole.substr(0, whole.find("\xFF\xDA") + 120), { 256, 192 } },
        { "half.jpg", whole.substr(0, whole.size() / 2), { 256, 192 } },
        // Far more blocks than its bytes could hold: refused before a row is
        // decoded, as the viewer refuses it.
        { "announced-huge.jpg", WithAnnouncedSize(whole, 60000, 60000), {} },
        // A progressive picture needs all its coefficients at once: refused.
        { "announced-huge-progressive.jpg", WithAnnouncedSize(wholeProgressive, 60000, 60000), {} },
        // A progressive picture whose first scan cannot be read shows
        // nothing; one whose later scans are gone shows what came.
        { "progressive-first-scan-damaged.jpg", WithBadScan(wholeProgressive, 1), {} },
        { "progressive-header-only.jpg", wholeProgressive.substr(0, ScanStart(wholeProgressive, 1) + 4), {} },
        { "progressive-after-first-scan.jpg", wholeProgressive.substr(0, EndOfFirstScan(wholeProgressive)),
            { 256, 192 } },
        { "progressive-later-scans-damaged.jpg", WithBadScan(wholeProgressive, 3), { 256, 192 } },
        { "announced-huge.bmp", hugeBitmap, {} },
    };
    for (const Case& c : cases) {
        const std::string path = folder.WriteFile(c.name, c.bytes);
        if (c.served.isEmpty()) {
            EXPECT_THROW(ThumbnailOf(path), AppError) << c.name;
            continue;
        }
        Thumbnail thumbnail;
        ASSERT_NO_THROW(thumbnail = ThumbnailOf(path)) << c.name;
        const QImage served = Decoded(thumbnail);
        EXPECT_EQ(served.size(), c.served) << c.name;
    }
    // What the half file holds shows: its top is the picture's red.
    const QImage half = Decoded(ThumbnailOf(folder.Path() + "/half.jpg"));
    const QColor top = half.pixelColor(half.width() / 2, 10);
    EXPECT_GT(top.red(), 180);
    EXPECT_LT(top.green(), 70);
}

TEST(ThumbnailMaker, ReducesBitmapsTheSameWay)
{
    TempFolder folder;
    const QImage picture = DetailedPicture(1040, 780);
    const std::string path = folder.Path() + "/detail.bmp";
    ASSERT_TRUE(picture.save(QString::fromStdString(path), "BMP"));
    const QImage served = Decoded(ThumbnailOf(path));
    ASSERT_EQ(served.size(), QSize(256, 192));
    const QImage reference = ReferenceReduction(picture, served.size());
    const double encodingAlone = MeanError(Decoded(Thumbnail { EncodeThumbnail(reference, {}), {} }), reference);
    EXPECT_LT(MeanError(served, reference), encodingAlone + 0.5);
}

// A page left while its thumbnails are made stops them between rows: a
// JPEG's decode, a bitmap's reduction, the encoder's rows (after its output
// has outgrown its first buffer).
TEST(ThumbnailMaker, StopsBetweenRowsWhenAskedAndGivesNoBytes)
{
    TempFolder folder;
    const QImage picture = DetailedPicture(1600, 1200);
    const std::string jpeg = WriteJpegPicture(folder.Path() + "/detail.jpg", picture);
    const std::string bitmap = folder.Path() + "/detail.bmp";
    ASSERT_TRUE(picture.save(QString::fromStdString(bitmap), "BMP"));

    // An empty cell asks for the largest thumbnail: the whole picture,
    // decoded and encoded row by row (1,200 rows each).
    const QSize whole;
    // A cell: a bitmap's 1,200 rows are reduced to 192, then encoded.
    const QSize cell(260, 192);
    struct Case {
        const char* name;
        std::string path;
        QSize cell;
        int stopAt;
    };
    const std::vector<Case> cases = {
        { "jpeg, at once", jpeg, whole, 1 },
        { "jpeg, halfway through the decode", jpeg, whole, 600 },
        { "jpeg, late in the encoding", jpeg, whole, 1200 + 1100 },
        { "bitmap, halfway through the reduction", bitmap, cell, 600 },
        { "bitmap, late in the encoding", bitmap, cell, 1200 + 180 },
    };
    for (const Case& c : cases) {
        CountedStop stop { c.stopAt };
        Thumbnail thumbnail;
        ASSERT_NO_THROW(thumbnail = ThumbnailOf(c.path, c.cell, 1, stop.Ask())) << c.name;
        EXPECT_TRUE(thumbnail.jpeg.isEmpty()) << c.name;
        EXPECT_EQ(stop.asked, c.stopAt) << c.name << ": no row after the stop";

        // Not stopped, the same work asks once a row and gives the picture.
        CountedStop never;
        const Thumbnail made = ThumbnailOf(c.path, c.cell, 1, never.Ask());
        EXPECT_EQ(Decoded(made).size(), made.size) << c.name;
        EXPECT_GT(never.asked, c.stopAt) << c.name;
    }

    // The encoder alone, stopped on its last row.
    CountedStop last { picture.height() };
    EXPECT_TRUE(EncodeThumbnail(picture, {}, last.Ask()).isEmpty());
}

// Qt's image reader has one allocation limit for the whole process: set at
// start-up (this program starts as the application does), never from the
// threads that read bitmaps at the same time.
TEST(ThumbnailMaker, BitmapsLeaveTheReadersLimitAsStartUpSetIt)
{
    EXPECT_EQ(
        std::uint64_t(QImageReader::allocationLimit()), std::min<std::uint64_t>(PictureMemoryLimit() >> 20, INT_MAX));

    struct RestoreLimit {
        int mb = QImageReader::allocationLimit();
        ~RestoreLimit() { QImageReader::setAllocationLimit(mb); }
    } restore;
    QImageReader::setAllocationLimit(1);
    TempFolder folder;
    const std::string path = folder.Path() + "/small.bmp";
    ASSERT_TRUE(DetailedPicture(320, 240).save(QString::fromStdString(path), "BMP"));
    EXPECT_EQ(Decoded(ThumbnailOf(path)).size(), QSize(256, 192));
    EXPECT_EQ(QImageReader::allocationLimit(), 1);
}

} // namespace
} // namespace tavo
