/*
 * Checks that quarter turns and mirrors put each pixel where plain coordinate arithmetic says, for
 * pictures of several pixel depths and sizes. Distinct fills a picture with bytes seeded from its
 * size, so a run repeats exactly, and the tests compare the results with that source pixel by
 * pixel or as whole pictures. The progress callback is tested apart from the pixels: its columns
 * must rise and end at the last source column, and an empty picture must not call it.
 */
#include "core/pictures/QuarterTurn.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <vector>

namespace tavo {
namespace {

// Every pixel different, in every byte of its format, so any misplaced pixel
// shows.
QImage Distinct(int width, int height, QImage::Format format)
{
    QImage picture(width, height, format);
    // A fresh Indexed8 picture has an empty colour table, so the count alone would miss it. A mono
    // picture comes with two colours and enters here too; its table is replaced further down.
    if (picture.colorCount() > 0 || format == QImage::Format_Indexed8) {
        QList<QRgb> colours;
        for (int i = 0; i < 256; ++i)
            colours.append(qRgb(i, (i * 3) & 0xFF, 255 - i));
        picture.setColorTable(colours);
    }
    QRandomGenerator random(uint(width * 7919 + height));
    for (int y = 0; y < height; ++y) {
        uchar* line = picture.scanLine(y);
        // Bytes holding pixels, rounded up: 67 mono pixels give (67 + 7) / 8 = 9. Padding bytes
        // that align the row stay unwritten.
        const qsizetype used = (qsizetype(width) * picture.depth() + 7) / 8;
        for (qsizetype i = 0; i < used; ++i)
            line[i] = uchar(random.bounded(256));
    }
    // Two clearly different colours, so that a bit in the wrong place changes the colour read
    // back.
    if (format == QImage::Format_Mono)
        picture.setColorTable({ qRgb(10, 20, 30), qRgb(200, 210, 220) });
    return picture;
}

TEST(QuarterTurnTest, FourByTwoExampleLandsWhereTheCornersSay)
{
    QImage picture(4, 2, QImage::Format_RGB888);
    // All eight pixels differ: (3, 0) is (180, 0, 7) and (0, 1) is (0, 200, 7).
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            picture.setPixel(x, y, qRgb(x * 60, y * 200, 7));

    const QImage left = QuarterTurn(picture, TurnDirection::CounterClockwise);
    ASSERT_EQ(left.size(), QSize(2, 4));
    EXPECT_EQ(left.pixel(0, 0), picture.pixel(3, 0));
    EXPECT_EQ(left.pixel(0, 3), picture.pixel(0, 0));
    const QImage right = QuarterTurn(picture, TurnDirection::Clockwise);
    ASSERT_EQ(right.size(), QSize(2, 4));
    EXPECT_EQ(right.pixel(1, 0), picture.pixel(0, 0));
    EXPECT_EQ(right.pixel(0, 0), picture.pixel(0, 1));

    // With x = 3, y = 1 the source pixel lands at (1, 0) turned left and at (0, 3) turned right.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(left.pixel(y, 4 - 1 - x), picture.pixel(x, y)) << x << "," << y;
            EXPECT_EQ(right.pixel(2 - 1 - y, x), picture.pixel(x, y)) << x << "," << y;
        }
}

TEST(QuarterTurnTest, EveryPixelOfEveryFormatMovesByTheMapping)
{
    const QImage::Format formats[] = { QImage::Format_RGB888, QImage::Format_RGB32, QImage::Format_Indexed8,
        QImage::Format_RGB16, QImage::Format_RGBA64, QImage::Format_Mono };
    // Sizes that cross the turn's blocks unevenly, and a large one whose
    // bitmap takes huge pages.
    const QSize sizes[] = { { 1, 1 }, { 1, 9 }, { 9, 1 }, { 67, 131 }, { 130, 64 }, { 1800, 1300 } };
    for (QImage::Format format : formats)
        for (QSize size : sizes) {
            // The large size has 2,340,000 pixels, each read through the slow pixelColor, so one
            // format covers it.
            if (format != QImage::Format_RGB888 && size.width() > 1000)
                continue;
            SCOPED_TRACE(::testing::Message() << "format " << format << ", " << size.width() << " x " << size.height());
            const QImage picture = Distinct(size.width(), size.height(), format);
            // A deep copy: a plain assignment would share the pixels, and a write into the source
            // could go unseen.
            const QImage untouched = picture.copy();
            const int w = picture.width();
            const int h = picture.height();
            const QImage left = QuarterTurn(picture, TurnDirection::CounterClockwise);
            const QImage right = QuarterTurn(picture, TurnDirection::Clockwise);
            ASSERT_EQ(left.size(), QSize(h, w));
            ASSERT_EQ(right.size(), QSize(h, w));
            // Ends both loops at the first misplaced pixel, so a broken turn reports one failure
            // rather than one per pixel.
            bool allPlaced = true;
            for (int y = 0; y < h && allPlaced; ++y)
                for (int x = 0; x < w && allPlaced; ++x) {
                    // Compared at 16 bits a channel, since pixel() would cut RGBA64 down to 8.
                    const QRgba64 source = picture.pixelColor(x, y).rgba64();
                    allPlaced = left.pixelColor(y, w - 1 - x).rgba64() == source
                        && right.pixelColor(h - 1 - y, x).rgba64() == source;
                    EXPECT_TRUE(allPlaced) << "pixel " << x << "," << y;
                }
            EXPECT_EQ(picture, untouched);
        }
}

TEST(QuarterTurnTest, FourTurnsOrOneEachWayRestoreThePictureBitForBit)
{
    const QImage::Format formats[]
        = { QImage::Format_RGB888, QImage::Format_RGB32, QImage::Format_Indexed8, QImage::Format_RGB555 };
    for (QImage::Format format : formats)
        for (TurnDirection direction : { TurnDirection::CounterClockwise, TurnDirection::Clockwise }) {
            // Both sides are odd, so RGB888 rows carry padding either way round: 203 pixels take
            // 609 bytes of a 612-byte row.
            const QImage picture = Distinct(203, 77, format);
            QImage turned = picture;
            for (int i = 0; i < 4; ++i)
                turned = QuarterTurn(turned, direction);
            EXPECT_EQ(turned.format(), picture.format());
            EXPECT_EQ(turned, picture) << "format " << format;
            const TurnDirection back
                = direction == TurnDirection::Clockwise ? TurnDirection::CounterClockwise : TurnDirection::Clockwise;
            EXPECT_EQ(QuarterTurn(QuarterTurn(picture, direction), back), picture) << "format " << format;
        }
}

TEST(QuarterTurnTest, ProgressClimbsToTheLastSourceColumn)
{
    for (int width : { 1, 2, 63, 64, 65, 1600 }) {
        std::vector<int> reported;
        const QImage picture = Distinct(width, 3, QImage::Format_RGB888);
        QuarterTurn(picture, TurnDirection::Clockwise, [&](int column) { reported.push_back(column); });
        ASSERT_FALSE(reported.empty()) << width;
        EXPECT_EQ(reported.back(), width - 1) << width;
        // How many reports come is left open, but they must rise strictly: width 1 allows just
        // column 0, width 2 either 1 alone or 0 then 1.
        for (std::size_t i = 0; i < reported.size(); ++i) {
            EXPECT_GE(reported[i], 0);
            if (i > 0) {
                EXPECT_GT(reported[i], reported[i - 1]) << width;
            }
        }
    }
}

TEST(QuarterTurnTest, EmptyPictureGivesEmptyAndReportsNothing)
{
    bool reported = false;
    EXPECT_TRUE(QuarterTurn(QImage(), TurnDirection::Clockwise, [&](int) { reported = true; }).isNull());
    EXPECT_FALSE(reported);
}

TEST(QuarterTurnTest, MirrorsMoveEveryPixelAcrossTheirAxis)
{
    // Unequal sides expose swapped axes, and odd ones leave a middle that must stay put: column 18
    // maps to 37 - 1 - 18 = 18.
    const QImage picture = Distinct(37, 21, QImage::Format_RGB888);
    const int w = picture.width();
    const int h = picture.height();
    const QImage main = MirrorDiagonally(picture, Diagonal::Main);
    const QImage anti = MirrorDiagonally(picture, Diagonal::Anti);
    // MirrorInPlace changes its argument, so each case starts from its own copy and the source
    // stays available for comparison.
    QImage across = picture.copy();
    MirrorInPlace(across, true, false);
    QImage upDown = picture.copy();
    MirrorInPlace(upDown, false, true);
    QImage both = picture.copy();
    MirrorInPlace(both, true, true);
    // Sizes come first, because the loop's coordinates are valid only in a picture of h x w.
    ASSERT_EQ(main.size(), QSize(h, w));
    ASSERT_EQ(anti.size(), QSize(h, w));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb p = picture.pixel(x, y);
            ASSERT_EQ(main.pixel(y, x), p);
            ASSERT_EQ(anti.pixel(h - 1 - y, w - 1 - x), p);
            ASSERT_EQ(across.pixel(w - 1 - x, y), p);
            ASSERT_EQ(upDown.pixel(x, h - 1 - y), p);
            ASSERT_EQ(both.pixel(w - 1 - x, h - 1 - y), p);
        }
}

} // namespace
} // namespace tavo
