// JPEG decodes bounded by their file: a cut file gives exactly what libjpeg
// gives for it, its rows past the data copied rather than decoded; a few
// bytes announcing a huge picture are refused; a progressive file is read no
// further than its first kMostJpegScans scans; the memory limit counts
// libjpeg's own whole-picture buffers.
#include "core/pictures/JpegDecoding.h"
#include "core/base/AppError.h"
#include "core/pictures/BitmapMemory.h"
#include "core/thumbnails/ThumbnailMaker.h"
#include "support/DamagedFiles.h"
#include "support/TestFiles.h"
#include "support/TestJpeg.h"

#include <QByteArray>
#include <QImage>
#include <QSysInfo>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
// jpeglib.h needs FILE and size_t declared first.
#include <jerror.h>
#include <jpeglib.h>

namespace tavo {
namespace {

using test::JpegOptions;
using test::TempFolder;

using test::File;

struct QuietErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

extern "C" {
static void Leave(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<QuietErrors*>(info->err)->jump, 1);
}
static void Silent(j_common_ptr) { }
}

struct Decoded {
    int width = 0;
    int height = 0;
    int rowBytes = 0;
    std::vector<unsigned char> rows;
};

// libjpeg alone, every row decoded, warnings ignored: the reference. No
// object with a destructor lives in this frame, which longjmp leaves.
bool DecodeWithLibjpeg(const std::string& bytes, J_COLOR_SPACE space, int denominator, Decoded* out)
{
    jpeg_decompress_struct info {};
    QuietErrors errors {};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = &Leave;
    errors.manager.output_message = &Silent;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = space;
    info.scale_num = 1;
    info.scale_denom = unsigned(denominator);
    info.do_fancy_upsampling = denominator == 1 ? TRUE : FALSE;
    jpeg_start_decompress(&info);
    out->width = int(info.output_width);
    out->height = int(info.output_height);
    out->rowBytes = int(info.output_width) * info.output_components;
    out->rows.resize(std::size_t(out->rowBytes) * info.output_height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row[] = { out->rows.data() + std::size_t(info.output_scanline) * std::size_t(out->rowBytes) };
        jpeg_read_scanlines(&info, row, 1);
    }
    jpeg_destroy_decompress(&info);
    return true;
}

QImage Noise(int width, int height)
{
    QImage noise(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            noise.setPixel(x, y, qRgb((x * 37 + y * 11) & 0xFF, (x * y) & 0xFF, (x ^ y) & 0xFF));
    return noise;
}

Decoded ThumbnailRows(const std::string& path, int denominator)
{
    File file = test::OpenFile(path);
    ScaledJpegReader reader(file.get(), kThumbnailDecodeMemory);
    Decoded out;
    const QSize size = ScaledJpegReader::ScaledSize(QSize(reader.Facts().width, reader.Facts().height), denominator);
    out.width = size.width();
    out.height = size.height();
    out.rowBytes = size.width() * 3;
    out.rows.resize(std::size_t(out.rowBytes) * std::size_t(size.height()));
    reader.Decode(denominator, [&](const unsigned char* rgb, int y) {
        std::memcpy(out.rows.data() + std::size_t(y) * std::size_t(out.rowBytes), rgb, std::size_t(out.rowBytes));
        return true;
    });
    return out;
}

TEST(JpegDecoding, ACutJpegShowsRowForRowWhatLibjpegDecodesOfIt)
{
    const struct {
        const char* name;
        int width;
        int height;
        JpegOptions options;
    } pictures[] = {
        { "colour 4:2:0", 256, 256, {} },
        { "colour 4:4:4", 200, 160,
            [] {
                JpegOptions o;
                o.fullChroma = true;
                return o;
            }() },
        { "grey", 256, 200,
            [] {
                JpegOptions o;
                o.grayscale = true;
                return o;
            }() },
        // Narrow pictures: a few bits of data may reach some block rows on.
        { "narrow grey", 8, 640,
            [] {
                JpegOptions o;
                o.grayscale = true;
                return o;
            }() },
        { "narrow colour", 24, 480, {} },
    };
    const J_COLOR_SPACE nativeWord = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRA : JCS_EXT_ARGB;
    TempFolder folder;
    for (const auto& picture : pictures) {
        const std::string whole = test::ReadFile(test::WriteJpegPicture(
            folder.Path() + "/whole.jpg", Noise(picture.width, picture.height), picture.options));
        const std::size_t scan = whole.find("\xFF\xDA");
        std::vector<std::size_t> cuts = { scan + 20, scan + 40 };
        for (int tenth = 1; tenth < 10; ++tenth)
            cuts.push_back(whole.size() * std::size_t(tenth) / 10);
        for (const std::size_t cut : cuts) {
            if (cut <= scan + 14)
                continue;
            SCOPED_TRACE(
                std::string(picture.name) + " cut at " + std::to_string(cut) + " of " + std::to_string(whole.size()));
            const std::string bytes = whole.substr(0, cut);
            const std::string path = folder.WriteFile("cut.jpg", bytes);

            Decoded reference;
            ASSERT_TRUE(DecodeWithLibjpeg(bytes, nativeWord, 1, &reference));
            File file = test::OpenFile(path);
            const QImage shown = DecodeJpeg(file.get());
            ASSERT_EQ(shown.size(), QSize(reference.width, reference.height));
            for (int y = 0; y < shown.height(); ++y)
                ASSERT_EQ(std::memcmp(shown.constScanLine(y),
                              reference.rows.data() + std::size_t(y) * std::size_t(reference.rowBytes),
                              std::size_t(reference.rowBytes)),
                    0)
                    << "viewer row " << y;

            for (const int denominator : { 1, 8 }) {
                Decoded thumbnailReference;
                ASSERT_TRUE(DecodeWithLibjpeg(bytes, JCS_RGB, denominator, &thumbnailReference));
                const Decoded rows = ThumbnailRows(path, denominator);
                ASSERT_EQ(rows.height, thumbnailReference.height);
                for (int y = 0; y < rows.height; ++y)
                    ASSERT_EQ(std::memcmp(rows.rows.data() + std::size_t(y) * std::size_t(rows.rowBytes),
                                  thumbnailReference.rows.data() + std::size_t(y) * std::size_t(rows.rowBytes),
                                  std::size_t(rows.rowBytes)),
                        0)
                        << "thumbnail row " << y << " at 1/" << denominator;
            }
        }
    }
}

std::string EndsEarly(std::size_t bytes)
{
    return "This JPEG file ends early, after " + std::to_string(bytes) + " bytes, before its picture data. JPEG error #"
        + std::to_string(JERR_INPUT_EOF);
}

// What the viewer says, and whether the thumbnail is made too.
std::string ViewerAndThumbnail(const std::string& path, bool* thumbnailMade)
{
    File forThumbnail = test::OpenFile(path);
    try {
        *thumbnailMade = !MakeThumbnail(forThumbnail.get(), false, QSize(260, 192), 1).jpeg.isEmpty();
    } catch (const AppError&) {
        *thumbnailMade = false;
    }
    File file = test::OpenFile(path);
    try {
        const QImage shown = DecodeJpeg(file.get());
        return "shown " + std::to_string(shown.width()) + " x " + std::to_string(shown.height());
    } catch (const AppError& error) {
        return error.what();
    }
}

std::string TooLarge(std::int64_t width, std::int64_t height)
{
    return "The picture is too large to open: " + std::to_string(width) + " x " + std::to_string(height)
        + " pixels need more memory than this computer has";
}

// Found by fuzzing: 373 bytes of a grey baseline JPEG announcing 17424 x 65288.
const char* const kGreyFinding
    = "/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDAAgGBgcGBQgHBwcJCQgKDBQNDAsLDBkSEw8UHRofHh0aHBwgJC4nICIsIxwcKDcpLDAxNDQ0"
      "Hyc5PTgyPC4zNDL/wAALCP8IRBABAREA/8QAHwAAAQUBAQEBAQEAAAAAAAAAAAECAwQFBgcICQoL/8QAtRAAAgEDAwIEAwUFBAQAAAF9"
      "AQIDAAQRBRIhMUEGE1FhByJxFDKBkaEII0KxwRVS0fAkM2JyggkKFhcYGRolJicoKSo0NTY3ODk6Q0RFRkdISUpTVFVWV1hZWmNkZWZn"
      "aGlqc3R1dnd4eXqDhIWGh4iJipKTlJWWl5iZmqKjpKWmp6ipqrKztLW2t7i5usLDxMXGx8jJytLT1NXW19jZ2uHi4+Tl5ufo6erx8vP0"
      "9fb3+Pn6/9oACAEBAAA/AOZ0ux0P+y7j/iWaj/qX/wCWKf3T/t1disdD/sOb/iWaj/B/yxT+8P8Abr//2Q==";

TEST(JpegDecoding, AFileFarTooShortForItsPictureIsRefusedAsEndingEarly)
{
    TempFolder folder;
    // 6000 x 6000 of one grey: some 400 KB, more than twice what a decoder
    // may make up; arithmetic-coded, some hundred bytes.
    JpegOptions grey;
    grey.grayscale = true;
    const auto flatRow = [](int, unsigned char* row) { std::memset(row, 90, 6000); };
    const std::string flat = test::EncodeJpeg(6000, 6000, flatRow, grey);
    JpegOptions arithmetic = grey;
    arithmetic.arithmetic = true;
    // Detail in every block: a few bits a block, as a photograph takes.
    const std::string detailed = test::EncodeJpeg(
        6000, 6000,
        [](int y, unsigned char* row) {
            for (int x = 0; x < 6000; ++x)
                row[x] = static_cast<unsigned char>((x ^ y) & 0x3F);
        },
        arithmetic);
    const std::string greyFinding = QByteArray::fromBase64(kGreyFinding).toStdString();
    // Its bitmap alone may be more than the limit of a smaller machine.
    const bool findingFits = std::uint64_t(17424) * 65288 * 4 <= PictureMemoryLimit();
    const struct {
        const char* what;
        std::string path;
        std::string refusal; // empty: shown
    } cases[] = {
        // Found by fuzzing: a few hundred bytes announcing 20000 x 20000.
        { "20000 x 20000 in a few hundred bytes", test::HugeJpeg(folder, "huge.jpg", 20000, 20000),
            EndsEarly(test::ReadFile(folder.Path() + "/huge.jpg").size()) },
        { "373 grey bytes announcing 17424 x 65288", folder.WriteFile("grey-finding.jpg", greyFinding),
            findingFits ? EndsEarly(greyFinding.size()) : TooLarge(17424, 65288) },
        { "10 KB of 6000 x 6000", folder.WriteFile("10k.jpg", flat.substr(0, 10000)), EndsEarly(10000) },
        { "60% of 6000 x 6000", folder.WriteFile("60.jpg", flat.substr(0, flat.size() * 6 / 10)), {} },
        { "all of 6000 x 6000", folder.WriteFile("all.jpg", flat), {} },
        // libjpeg would decode all 36 M pixels of a file this small.
        { "6000 x 6000 of one grey, arithmetic-coded",
            folder.WriteFile("arithmetic-flat.jpg", test::EncodeJpeg(6000, 6000, flatRow, arithmetic)),
            EndsEarly(test::ReadFile(folder.Path() + "/arithmetic-flat.jpg").size()) },
        { "6000 x 6000 with detail, arithmetic-coded", folder.WriteFile("arithmetic-detail.jpg", detailed), {} },
    };
    for (const auto& c : cases) {
        bool thumbnailMade = false;
        const std::string result = ViewerAndThumbnail(c.path, &thumbnailMade);
        EXPECT_EQ(result, c.refusal.empty() ? "shown 6000 x 6000" : c.refusal) << c.what;
        EXPECT_EQ(thumbnailMade, c.refusal.empty()) << c.what;
    }
}

double MeanDifference(const QImage& a, const QImage& b)
{
    double total = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            total += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
    return total / (double(a.width()) * a.height());
}

QImage Viewed(const std::string& path)
{
    File file = test::OpenFile(path);
    return DecodeJpeg(file.get());
}

QImage ThumbnailAtFullScale(const std::string& path)
{
    const Decoded rows = ThumbnailRows(path, 1);
    QImage picture(rows.width, rows.height, QImage::Format_RGB888);
    for (int y = 0; y < rows.height; ++y)
        std::memcpy(picture.scanLine(y), rows.rows.data() + std::size_t(y) * std::size_t(rows.rowBytes),
            std::size_t(rows.rowBytes));
    return picture;
}

// Where the first scan's data ends: at the first marker after its header.
std::size_t EndOfFirstScan(const std::string& jpeg)
{
    const std::size_t sos = jpeg.find("\xFF\xDA");
    for (std::size_t i = sos + 2 + (std::size_t(static_cast<uchar>(jpeg[sos + 2])) << 8 | uchar(jpeg[sos + 3]));
         i + 1 < jpeg.size(); ++i) {
        const auto next = uchar(jpeg[i + 1]);
        if (uchar(jpeg[i]) == 0xFF && next != 0 && (next < 0xD0 || next > 0xD7))
            return i;
    }
    return jpeg.size();
}

TEST(JpegDecoding, AProgressiveJpegIsReadNoFurtherThanItsFirstScans)
{
    const struct {
        const char* what;
        bool grey;
        int horizontal; // the first component's sampling
        int vertical;
        char component; // whose DC the empty scans refine
        int scans; // the first scans that are read
    } cases[] = {
        // Each empty scan a pass over all blocks: the passes tell.
        { "grey", true, 1, 1, 1, kMostJpegPasses },
        // Each a pass over a tenth of them: the count of scans tells.
        { "colour with its second component a tenth of the blocks", false, 4, 2, 2, kMostJpegScans },
    };
    TempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        JpegOptions options;
        options.grayscale = c.grey;
        options.progressive = true;
        options.firstHorizontal = c.horizontal;
        options.firstVertical = c.vertical;
        const std::string whole = test::EncodeJpegPicture(Noise(128, 64), options);
        const std::size_t firstScanEnd = EndOfFirstScan(whole);
        // An empty refinement of one component's DC: a scan header and no
        // data, ten bytes.
        const std::string empty
            = std::string("\xFF\xDA\x00\x08\x01", 5) + c.component + std::string("\x00\x00\x00\x10", 4);
        const int laterScans = [&] {
            int n = 0;
            for (std::size_t at = whole.find("\xFF\xDA"); at != std::string::npos; at = whole.find("\xFF\xDA", at + 2))
                ++n;
            return n - 1;
        }();
        auto withEmptyScans = [&](int count) {
            std::string bytes = whole.substr(0, firstScanEnd);
            for (int i = 0; i < count; ++i)
                bytes += empty;
            return bytes + whole.substr(firstScanEnd);
        };
        const std::string wholePath = folder.WriteFile("whole.jpg", whole);
        // The first scan gives every block's DC (blocky); the later ones
        // the detail.
        const std::string dcOnly = folder.WriteFile("dc.jpg", whole.substr(0, firstScanEnd) + "\xFF\xD9");
        // The detail comes just after the last scan read: never read.
        const std::string tooMany = folder.WriteFile("many.jpg", withEmptyScans(c.scans - 1));
        // The detail comes by the last scan read: all read.
        const std::string fewer = folder.WriteFile("fewer.jpg", withEmptyScans(c.scans - 1 - laterScans - 4));

        const QImage detail = Viewed(wholePath);
        const QImage blocky = Viewed(dcOnly);
        ASSERT_GT(MeanDifference(detail, blocky), 20);
        EXPECT_LT(MeanDifference(Viewed(tooMany), blocky), 2);
        EXPECT_LT(MeanDifference(Viewed(fewer), detail), 2);

        const QImage thumbnailDetail = ThumbnailAtFullScale(wholePath);
        const QImage thumbnailBlocky = ThumbnailAtFullScale(dcOnly);
        EXPECT_LT(MeanDifference(ThumbnailAtFullScale(tooMany), thumbnailBlocky), 2);
        EXPECT_LT(MeanDifference(ThumbnailAtFullScale(fewer), thumbnailDetail), 2);
    }
}

// A JPEG of a few bytes whose frame header (baseline or progressive)
// announces side x side, full-resolution colour.
std::string Announcing(const TempFolder& folder, const std::string& name, bool progressive, int side)
{
    JpegOptions options;
    options.progressive = progressive;
    options.fullChroma = true;
    std::string bytes = test::ReadFile(test::WriteJpegPicture(folder.Path() + "/" + name, Noise(16, 16), options));
    const std::size_t frame = bytes.find(progressive ? "\xFF\xC2" : "\xFF\xC0");
    bytes[frame + 5] = char(side >> 8), bytes[frame + 6] = char(side & 0xFF);
    bytes[frame + 7] = char(side >> 8), bytes[frame + 8] = char(side & 0xFF);
    const std::size_t scan = bytes.find("\xFF\xDA");
    return folder.WriteFile(name,
        bytes.substr(
            0, scan + 2 + (std::size_t(static_cast<uchar>(bytes[scan + 2])) << 8 | uchar(bytes[scan + 3])) + 16));
}

TEST(JpegDecoding, TheMemoryLimitCountsLibjpegsCoefficientsBesideTheBitmap)
{
    // A side whose 32-bit bitmap fits the limit, but not beside the
    // coefficients a progressive picture holds (2 bytes each, 3 components).
    const std::uint64_t limit = PictureMemoryLimit();
    const int side = int(std::sqrt(double(limit) / 5));
    if (side > 65500)
        GTEST_SKIP() << "libjpeg takes no picture large enough for this machine's limit";
    TempFolder folder;
    const std::string tooLarge = TooLarge(side, side);
    const std::string progressive = Announcing(folder, "progressive.jpg", true, side);
    const std::string baseline = Announcing(folder, "baseline.jpg", false, side);
    File progressiveFile = test::OpenFile(progressive);
    try {
        DecodeJpeg(progressiveFile.get());
        ADD_FAILURE() << "progressive decoded";
    } catch (const AppError& error) {
        EXPECT_EQ(error.what(), tooLarge);
    }
    // The same size read row by row holds no such buffers: it fits, and is
    // refused only for holding no picture.
    File baselineFile = test::OpenFile(baseline);
    try {
        DecodeJpeg(baselineFile.get());
        ADD_FAILURE() << "baseline decoded";
    } catch (const AppError& error) {
        EXPECT_EQ(error.what(), EndsEarly(test::ReadFile(baseline).size()));
    }
}

} // namespace
} // namespace tavo
