/*
 * Paints an ImageControl inside a white parent and reads the result back pixel by pixel, so both
 * the drawn picture and the untouched surroundings are checked. The fixture owns the two widgets;
 * a test sets the options and picture, calls Place to size both widgets, then Shown to paint and
 * grab them. Natural-size drawing is compared exactly, stretched drawing within a tolerance
 * because smooth scaling shifts colours. Several tests paint, change one thing and paint again,
 * which would reveal a scaled picture kept too long.
 */
#include "controls/ImageControl.h"

#include <QColor>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdlib>

namespace tavo {
namespace {

const QRgb kParentColour = qRgb(255, 255, 255);

// Every pixel a colour of its own, so a drawn pixel tells where it came from.
QImage Gradient(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    // qRgb keeps the low 8 bits, so from x = 26 the red wraps (265 becomes 9). The values still
    // differ, since columns repeat only 128 apart; no picture here is that large.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 10 + 5, y * 10 + 5, 200));
    return picture;
}

QImage Filled(QSize size, Qt::GlobalColor colour)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

// Left half red, right half blue.
QImage RedBlue(QSize size)
{
    // With a width of 4, columns 0 and 1 stay red and 2 and 3 turn blue. An odd width would give
    // blue the extra column.
    QImage picture = Filled(size, Qt::red);
    for (int y = 0; y < size.height(); ++y)
        for (int x = size.width() / 2; x < size.width(); ++x)
            picture.setPixel(x, y, qRgb(0, 0, 255));
    return picture;
}

// The tolerance is for smooth scaling. Alpha gets none: a pixel that is not fully opaque fails
// whatever its colour.
bool Near(QRgb actual, QRgb expected)
{
    const int tolerance = 40;
    return std::abs(qRed(actual) - qRed(expected)) <= tolerance
        && std::abs(qGreen(actual) - qGreen(expected)) <= tolerance
        && std::abs(qBlue(actual) - qBlue(expected)) <= tolerance && qAlpha(actual) == 255;
}

std::string Describe(QRgb colour)
{
    // fromRgba keeps the alpha, which the QColor constructor taking a QRgb would drop, so a
    // failure message also shows a transparent pixel.
    return QColor::fromRgba(colour).name(QColor::HexArgb).toStdString();
}

// The control inside a white parent, with a black palette of its own: a
// control that painted its background would show black.
class ImageControlTest : public ::testing::Test {
protected:
    ImageControlTest()
        : control(new ImageControl(&parent))
    {
        QPalette parentPalette;
        parentPalette.setColor(QPalette::Window, QColor(kParentColour));
        parent.setPalette(parentPalette);
        // Makes the parent paint its Window colour, which then shows through wherever the control
        // draws nothing.
        parent.setAutoFillBackground(true);
        QPalette own = control->palette();
        own.setColor(QPalette::Window, Qt::black);
        own.setColor(QPalette::Base, Qt::black);
        control->setPalette(own);
    }

    // Both get the same size, so the grabbed area holds the control and nothing beyond it.
    void Place(QSize size)
    {
        parent.resize(size);
        control->setGeometry(QRect(QPoint(0, 0), size));
    }

    // What the screen shows where the control is.
    QImage Shown() { return parent.grab(QRect(QPoint(0, 0), control->size())).toImage(); }

    // Declared before the control, because the control's constructor takes its address. As the Qt
    // parent it also deletes the control.
    QWidget parent;
    ImageControl* control;
};

TEST_F(ImageControlTest, AutoSizeTakesThePictureSize)
{
    control->resize(50, 40);
    control->SetPicture(Gradient(QSize(7, 3)));
    EXPECT_EQ(control->size(), QSize(50, 40)) << "without AutoSize the size stays";
    // The hint follows the picture even while AutoSize is off.
    EXPECT_EQ(control->sizeHint(), QSize(7, 3));

    control->SetAutoSize(true);
    EXPECT_EQ(control->size(), QSize(7, 3)) << "turning AutoSize on takes the current picture's size";

    control->SetPicture(Gradient(QSize(12, 30)));
    EXPECT_EQ(control->size(), QSize(12, 30));
    EXPECT_EQ(control->sizeHint(), QSize(12, 30));

    control->SetPicture(QImage());
    EXPECT_EQ(control->size(), QSize(12, 30)) << "an empty picture gives no size to take";
    EXPECT_TRUE(control->Picture().isNull());
}

struct Placement {
    const char* name;
    QSize picture;
    QSize control;
    bool center;
    QPoint offset; // where the picture's top left lands
};

// GoogleTest finds this through the namespace of Placement, so it must stay beside it. Without it
// a failing case would be printed as raw bytes.
void PrintTo(const Placement& p, std::ostream* os)
{
    *os << p.name;
}

class ImageControlPlacementTest : public ImageControlTest, public ::testing::WithParamInterface<Placement> { };

TEST_P(ImageControlPlacementTest, DrawsAtNaturalSizeWithTheParentAround)
{
    const Placement& p = GetParam();
    const QImage picture = Gradient(p.picture);
    control->SetCenter(p.center);
    control->SetPicture(picture);
    // The size changes after the picture is set, so the offset has to follow the control's size at
    // painting time.
    Place(p.control);

    const QImage shown = Shown();
    ASSERT_EQ(shown.size(), p.control);
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            // Goes from the control's pixel back to the picture's. With offset (9, 11), pixel (9,
            // 11) is the picture's (0, 0), while (8, 11) gives (-1, 0), which lies outside and
            // must show the parent.
            const QPoint from = QPoint(x, y) - p.offset;
            const QRgb expected = picture.rect().contains(from) ? picture.pixel(from) : kParentColour;
            ASSERT_EQ(shown.pixel(x, y), expected) << "at " << x << "," << y << ": " << Describe(shown.pixel(x, y))
                                                   << " instead of " << Describe(expected);
        }
    }
}

// Centred offsets are half the difference in size, rounded toward zero: (30 - 11) / 2 = 9 and (30
// - 7) / 2 = 11, but (10 - 13) / 2 = -1, where rounding down would give -2. The names become part
// of the test names, so they must be unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Placements, ImageControlPlacementTest,
    ::testing::Values(Placement { "TopLeft", { 10, 10 }, { 30, 30 }, false, { 0, 0 } },
        Placement { "Centred", { 10, 10 }, { 30, 30 }, true, { 10, 10 } },
        Placement { "CentredOddRemainder", { 11, 7 }, { 30, 30 }, true, { 9, 11 } },
        Placement { "LargerClippedOnBothSides", { 20, 20 }, { 10, 10 }, true, { -5, -5 } },
        Placement { "LargerOddRemainder", { 13, 13 }, { 10, 10 }, true, { -1, -1 } },
        Placement { "WiderOnly", { 20, 6 }, { 10, 10 }, true, { -5, 2 } },
        Placement { "LargerNotCentred", { 20, 20 }, { 10, 10 }, false, { 0, 0 } }),
    [](const ::testing::TestParamInfo<Placement>& info) { return std::string(info.param.name); });

TEST_F(ImageControlTest, StretchFillsTheWholeControl)
{
    control->SetStretch(true);
    control->SetCenter(true); // stretching wins over centring
    control->SetPicture(RedBlue(QSize(4, 2)));
    Place(QSize(40, 20));

    const QImage shown = Shown();
    ASSERT_EQ(shown.size(), QSize(40, 20));
    // Each picture pixel becomes 10 x 10, so the colours meet at x = 20. The samples stop at 15
    // and start again at 24 to stay clear of the blended strip.
    for (int y : { 0, 10, 19 }) {
        for (int x : { 0, 5, 15 })
            EXPECT_TRUE(Near(shown.pixel(x, y), qRgb(255, 0, 0)))
                << x << "," << y << ": " << Describe(shown.pixel(x, y));
        for (int x : { 24, 34, 39 })
            EXPECT_TRUE(Near(shown.pixel(x, y), qRgb(0, 0, 255)))
                << x << "," << y << ": " << Describe(shown.pixel(x, y));
    }
    // Smooth scaling blends across the border between the halves.
    const QRgb border = shown.pixel(20, 10);
    EXPECT_TRUE(qRed(border) > 0 && qBlue(border) > 0) << Describe(border);
}

TEST_F(ImageControlTest, StretchFollowsTheControlSize)
{
    control->SetStretch(true);
    control->SetPicture(RedBlue(QSize(4, 2)));
    Place(QSize(40, 20));
    // Painted once at this size, so that anything kept from this scaling would spoil the checks at
    // the next sizes.
    Shown();

    Place(QSize(80, 30));
    QImage shown = Shown();
    EXPECT_TRUE(Near(shown.pixel(2, 28), qRgb(255, 0, 0))) << Describe(shown.pixel(2, 28));
    // The border is now at x = 40. At the old width of 40 this column was blue, so a picture left
    // over from before fails here.
    EXPECT_TRUE(Near(shown.pixel(30, 5), qRgb(255, 0, 0))) << Describe(shown.pixel(30, 5));
    EXPECT_TRUE(Near(shown.pixel(79, 29), qRgb(0, 0, 255))) << Describe(shown.pixel(79, 29));

    Place(QSize(10, 10));
    shown = Shown();
    EXPECT_TRUE(Near(shown.pixel(1, 5), qRgb(255, 0, 0))) << Describe(shown.pixel(1, 5));
    // At a width of 10 the border is at x = 5; in both earlier sizes column 8 was red.
    EXPECT_TRUE(Near(shown.pixel(8, 5), qRgb(0, 0, 255))) << Describe(shown.pixel(8, 5));
}

TEST_F(ImageControlTest, NewPictureReplacesTheScaledOne)
{
    control->SetStretch(true);
    Place(QSize(40, 20));
    control->SetPicture(Filled(QSize(4, 2), Qt::red));
    ASSERT_TRUE(Near(Shown().pixel(20, 10), qRgb(255, 0, 0)));

    // Same size of picture and of control: only the picture differs.
    control->SetPicture(Filled(QSize(4, 2), Qt::green));
    EXPECT_TRUE(Near(Shown().pixel(20, 10), qRgb(0, 255, 0))) << Describe(Shown().pixel(20, 10));

    // A picture of the control's own size is shown as it is.
    const QImage exact = Gradient(QSize(40, 20));
    control->SetPicture(exact);
    // Compared exactly, which holds only if no scaling touched the pixels. The grab may use
    // another 32-bit format, hence the conversion.
    EXPECT_EQ(Shown(), exact.convertToFormat(Shown().format()));

    control->SetPicture(QImage());
    const QImage shown = Shown();
    for (const QPoint& at : { QPoint(0, 0), QPoint(20, 10), QPoint(39, 19) })
        EXPECT_EQ(shown.pixel(at), kParentColour) << "an empty picture draws nothing";
}

TEST_F(ImageControlTest, StretchCanBeTurnedOff)
{
    control->SetPicture(Filled(QSize(4, 2), Qt::red));
    Place(QSize(40, 20));
    control->SetStretch(true);
    EXPECT_TRUE(Near(Shown().pixel(30, 15), qRgb(255, 0, 0)));

    control->SetStretch(false);
    const QImage shown = Shown();
    // At natural size the picture covers only 4 x 2 pixels in the corner. (3, 1) is its last one,
    // and (30, 15), red a moment ago, belongs to the parent again.
    EXPECT_EQ(shown.pixel(3, 1), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(30, 15), kParentColour);
}

TEST_F(ImageControlTest, ASizeTooLargeToScaleForIsDrawnFromThePictureItself)
{
    // No memory holds the picture scaled to a million pixels squared: the
    // painter scales what it paints. The view is on the middle of either half.
    parent.resize(40, 20);
    control->SetStretch(true);
    control->SetPicture(RedBlue(QSize(4, 2)));
    // Each of the picture's four columns becomes 250,000 wide. An eighth and seven eighths of the
    // side, 125,000 and 875,000, are the centres of the first and last column, far from the
    // blending around 500,000.
    const int side = 1'000'000;
    for (const auto& [middle, colour] :
        { std::pair(side / 8, qRgb(255, 0, 0)), std::pair(side * 7 / 8, qRgb(0, 0, 255)) }) {
        // Moves the control so that its column `middle` lands at x = 20 of the parent: for 125,000
        // its left edge goes to -124,980. The rows in view start at 250,000.
        control->setGeometry(QRect(QPoint(20 - middle, -side / 4), QSize(side, side)));
        // The second paint finds whatever the first one left behind and must show the same.
        for (int paint = 0; paint < 2; ++paint) {
            const QImage shown = parent.grab(QRect(0, 0, 40, 20)).toImage();
            for (const QPoint at : { QPoint(0, 0), QPoint(20, 10), QPoint(39, 19) })
                EXPECT_TRUE(Near(shown.pixel(at), colour)) << middle << ": " << Describe(shown.pixel(at));
        }
    }
    // A size that can be scaled for is again.
    Place(QSize(40, 20));
    EXPECT_TRUE(Near(Shown().pixel(5, 10), qRgb(255, 0, 0)));
    EXPECT_TRUE(Near(Shown().pixel(35, 10), qRgb(0, 0, 255)));
}

} // namespace
} // namespace tavo
