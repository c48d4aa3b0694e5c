/*
 * Draws every picture in a table and checks its size, pixel format and number of colours, then
 * looks closer at the mirrored pair, the banner and the application icon. The pictures are judged
 * by properties such as counts of dark pixels, not against stored copies, so small changes in
 * drawing pass.
 */
#include "controls/Glyphs.h"

#include <QSet>
#include <gtest/gtest.h>

namespace tavo {
namespace {

struct GlyphCase {
    const char* name;
    QImage (*draw)();
    int width;
    int height;
    int colours; // 16, 256, or 0 for true colour
};

const GlyphCase kGlyphs[] = {
    { "PencilOnNotePad", PencilOnNotePadGlyph, 32, 32, 256 },
    { "TurnLeft", TurnLeftGlyph, 16, 16, 16 },
    { "TurnRight", TurnRightGlyph, 16, 16, 16 },
    { "TwoPages", TwoPagesGlyph, 15, 13, 0 },
    { "DarkRedCross", DarkRedCrossGlyph, 14, 15, 0 },
    { "BlankPage", BlankPageGlyph, 16, 15, 256 },
    { "Gear", GearGlyph, 16, 16, 0 },
    { "Banner", BannerPicture, 170, 65, 0 },
    { "ApplicationEmblem", ApplicationEmblem, 32, 32, 16 },
};

// The alpha test keeps transparent pixels out, whose colour may well be black. qGray weighs the
// channels, so pure red gives 87 and counts as dark, while pure green gives 127 and does not.
bool IsDark(QRgb pixel)
{
    return qAlpha(pixel) > 128 && qGray(pixel) < 100;
}

// bottom() and right() of a QRect are the last row and column inside it, hence the <=. QRect(0,
// 33, 170, 32) covers rows 33 to 64, the last of the banner's 65. The area must lie within the
// image.
int DarkPixels(const QImage& image, const QRect& area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += IsDark(image.pixel(x, y)) ? 1 : 0;
    return count;
}

TEST(GlyphsTest, EachPictureHasItsSizeDepthAndSomethingDrawn)
{
    for (const GlyphCase& glyph : kGlyphs) {
        SCOPED_TRACE(glyph.name);
        const QImage image = glyph.draw();
        EXPECT_EQ(image.size(), QSize(glyph.width, glyph.height));
        if (glyph.colours == 0) {
            EXPECT_TRUE(image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32);
        } else {
            EXPECT_EQ(image.format(), QImage::Format_Indexed8);
            // A colour table may be shorter than the depth allows, never longer.
            EXPECT_LE(image.colorCount(), glyph.colours);
        }
        QSet<QRgb> seen;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                seen.insert(image.pixel(x, y));
        // Three different pixel values rule out a blank picture and a plain two-colour one.
        EXPECT_GE(seen.size(), 3);
    }
}

TEST(GlyphsTest, TurnRightIsTurnLeftMirrored)
{
    EXPECT_EQ(TurnRightGlyph(), TurnLeftGlyph().mirrored(true, false));
}

TEST(GlyphsTest, BannerHasBothLinesOfText)
{
    const QImage banner = BannerPicture();
    EXPECT_EQ(banner.pixel(0, 0), qRgb(255, 255, 255));
    // Left of the emblem, so only text counts.
    EXPECT_GT(DarkPixels(banner, QRect(0, 0, 145, 30)), 100); // TAVO Photo Viewer
    EXPECT_GT(DarkPixels(banner, QRect(0, 33, 170, 32)), 100); // the Chinese name
}

TEST(GlyphsTest, ApplicationIconHoldsTheEmblem)
{
    const QIcon icon = ApplicationIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_TRUE(icon.availableSizes().contains(QSize(32, 32)));
}

} // namespace
} // namespace tavo
