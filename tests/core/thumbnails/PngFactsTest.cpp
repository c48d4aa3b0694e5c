// A PNG's size and texts read from its chunks, without its pixels: the keys
// of every kind of text chunk, and nothing from a PNG that is not whole; its
// pixels inflated and unfiltered as Qt's reader gives them.
#include "core/thumbnails/PngFacts.h"
#include "core/thumbnails/PngPicture.h"
#include "core/thumbnails/SharedThumbnailWriter.h"
#include "core/thumbnails/ThumbnailSharedCache.h"
#include "support/TestFiles.h"

#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QImage>
#include <QtEndian>
#include <gtest/gtest.h>
#include <zlib.h>

namespace tavo {
namespace {

QByteArray Png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "PNG"));
    return bytes;
}

QByteArray Number(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

QByteArray Chunk(const QByteArray& type, const QByteArray& data)
{
    const QByteArray body = type + data;
    return Number(quint32(data.size())) + body
        + Number(quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))));
}

// Where the chunk of that type starts; -1 when there is none.
qsizetype ChunkAt(const QByteArray& png, const QByteArray& type)
{
    for (qsizetype at = 8; at + 12 <= png.size(); at += 12 + qFromBigEndian<quint32>(png.constData() + at))
        if (png.mid(at + 4, 4) == type)
            return at;
    return -1;
}

QByteArray Without(QByteArray png, const QByteArray& type)
{
    const qsizetype at = ChunkAt(png, type);
    return png.remove(at, 12 + qFromBigEndian<quint32>(png.constData() + at));
}

// chunk put before the chunk of that type.
QByteArray WithBefore(QByteArray png, const QByteArray& type, const QByteArray& chunk)
{
    return png.insert(ChunkAt(png, type), chunk);
}

QImage Picture()
{
    QImage image(40, 30, QImage::Format_ARGB32);
    image.fill(QColor(10, 120, 200));
    return image;
}

TEST(PngFacts, EveryKindOfTextChunkIsReadWithoutThePixels)
{
    QImage image = Picture();
    const QByteArray uri = "file:///home/user/Pictures/a%20long%20folder%20name/IMG_0001.JPG";
    // Qt writes a short Latin-1 text as tEXt, a long one as zTXt, and one
    // beyond Latin-1 as iTXt, compressed when long.
    image.setText("Thumb::MTime", "1700000000");
    image.setText("Thumb::URI", QString::fromLatin1(uri));
    image.setText("Title", QString::fromUtf8("照片"));
    image.setText("Comment", QString::fromUtf8("照片").repeated(40));
    const QByteArray png = Png(image);
    for (const char* type : { "tEXt", "zTXt", "iTXt" })
        ASSERT_GE(ChunkAt(png, type), 0) << type;

    const std::optional<PngFacts> facts = ReadPngFacts(png);
    ASSERT_TRUE(facts);
    EXPECT_EQ(facts->size, QSize(40, 30));
    EXPECT_EQ(facts->Text("Thumb::MTime"), "1700000000");
    EXPECT_EQ(facts->Text("Thumb::URI"), uri);
    EXPECT_EQ(facts->Text("Title"), QString::fromUtf8("照片").toUtf8());
    EXPECT_EQ(facts->Text("Comment"), QString::fromUtf8("照片").repeated(40).toUtf8());
    EXPECT_TRUE(facts->Text("Thumb::Size").isNull());
    // A key after the pixels counts too.
    const std::optional<PngFacts> after
        = ReadPngFacts(WithBefore(png, "IEND", Chunk("tEXt", QByteArray("Thumb::Size\0", 12) + "1234")));
    ASSERT_TRUE(after);
    EXPECT_EQ(after->Text("Thumb::Size"), "1234");
}

TEST(PngFacts, APngThatIsNotWholeGivesNothing)
{
    QImage image = Picture();
    image.setText("Thumb::MTime", "1700000000");
    const QByteArray png = Png(image);
    const qsizetype pixels = ChunkAt(png, "IDAT") + 8;
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const std::vector<Case> cases = {
        { "cut short", png.left(png.size() - 20) },
        { "cut before its end chunk", png.left(ChunkAt(png, "IEND")) },
        { "a byte of the pixels changed",
            QByteArray(png).replace(pixels + 2, 1, QByteArray(1, char(png[pixels + 2] ^ 0x40))) },
        { "a byte of a key changed", QByteArray(png).replace(png.indexOf("1700000000"), 1, "2") },
        { "no pixels", Without(png, "IDAT") },
        { "its header not first", WithBefore(Without(png, "IHDR"), "IDAT", png.mid(8, 25)) },
        { "a text without its key's end", WithBefore(png, "IDAT", Chunk("tEXt", "Thumb::URI")) },
        { "a compressed text that does not inflate",
            WithBefore(png, "IDAT", Chunk("zTXt", QByteArray("Thumb::URI\0\0xx", 14))) },
        // Found by fuzzing: libpng refuses these, so the entry is damaged.
        { "a chunk type that is not four letters", WithBefore(png, "IDAT", Chunk("iCC\xb0", "data")) },
        { "a critical chunk the standard does not define", WithBefore(png, "IDAT", Chunk("ABCD", "data")) },
        { "its pixels in two runs",
            WithBefore(png, "IEND", Chunk("tEXt", QByteArray("Comment\0x", 9)) + Chunk("IDAT", QByteArray())) },
        { "no PNG", QByteArray("GIF89a") + png.mid(6) },
        { "empty", QByteArray() },
    };
    for (const Case& c : cases)
        EXPECT_FALSE(ReadPngFacts(c.bytes)) << c.name;
    // Bytes after the end chunk are no damage: libpng never reads them.
    EXPECT_TRUE(ReadPngFacts(png + "trailing bytes"));
    // Nor is a chunk a reader may skip (ancillary: its first letter small).
    EXPECT_TRUE(ReadPngFacts(WithBefore(png, "IDAT", Chunk("tvJP", "data"))));
}

// A picture whose rows each suit another of the standard's filters: smooth
// ramps, edges, noise.
QImage Detailed(QImage::Format format)
{
    QImage image(97, 61, format);
    std::uint32_t seed = 7;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int noise = y % 3 == 0 ? int(seed >> 26) : 0;
            image.setPixel(x, y,
                qRgba((x * 3 + noise) & 255, (y * 4 + (x > 50) * 90) & 255, (x * y + noise) & 255,
                    format == QImage::Format_ARGB32 ? (x * 5 + y) & 255 : 255));
        }
    return image;
}

// The same PNG with its one IDAT chunk's data split between two.
QByteArray WithPixelsInTwoChunks(QByteArray png)
{
    const qsizetype at = ChunkAt(png, "IDAT");
    const quint32 length = qFromBigEndian<quint32>(png.constData() + at);
    const QByteArray data = png.mid(at + 8, length);
    return png.replace(at, 12 + length, Chunk("IDAT", data.left(length / 2)) + Chunk("IDAT", data.mid(length / 2)));
}

TEST(PngPicture, GivesThePixelsAndProfileQtsReaderGives)
{
    test::TempFolder cache;
    const SharedThumbnailWriter writer(QString::fromStdString(cache.Path()));
    QImage profiled = Detailed(QImage::Format_RGB32);
    profiled.setColorSpace(QColorSpace::DisplayP3);
    ASSERT_TRUE(writer.Write("/pictures/a.jpg", 1700000000, 1234, profiled, profiled.size()));
    const QByteArray written = QByteArray::fromStdString(test::ReadFile(cache.Path() + "/large/"
        + ThumbnailSharedCache::EntryName(ThumbnailSharedCache::FileUri("/pictures/a.jpg")).toStdString()));
    QImage grey(40, 30, QImage::Format_Grayscale8);
    grey.fill(90);
    struct Case {
        const char* name;
        QByteArray png;
    };
    // Qt's writer picks a filter per row; ours one for all.
    const std::vector<Case> cases = {
        { "RGB", Png(Detailed(QImage::Format_RGB32)) },
        { "RGBA", Png(Detailed(QImage::Format_ARGB32)) },
        { "our entry, with a colour profile", written },
        { "our entry, its pixels in two chunks", WithPixelsInTwoChunks(written) },
        { "grey, through Qt's reader", Png(grey) },
    };
    for (const Case& c : cases) {
        const std::optional<PngFacts> facts = ReadPngFacts(c.png);
        ASSERT_TRUE(facts) << c.name;
        const QImage expected = QImage::fromData(c.png, "PNG");
        const QImage picture = ReadPngPicture(c.png, *facts);
        ASSERT_FALSE(picture.isNull()) << c.name;
        EXPECT_EQ(picture.convertToFormat(QImage::Format_RGB888), expected.convertToFormat(QImage::Format_RGB888))
            << c.name;
        EXPECT_EQ(picture.colorSpace(), expected.colorSpace()) << c.name;
    }
    EXPECT_TRUE(ReadPngFacts(written)->inflatedHere);
    EXPECT_TRUE(ReadPngPicture(written, *ReadPngFacts(written)).colorSpace().isValid());
}

} // namespace
} // namespace tavo
