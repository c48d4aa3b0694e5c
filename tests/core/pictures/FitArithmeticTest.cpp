#include "core/pictures/FitArithmetic.h"

#include <gtest/gtest.h>

namespace tavo {
namespace {

TEST(FitArithmeticTest, FitsWidthFirstAndLetsTheHeightDecideOnlyWhenItMust)
{
    const struct {
        QSize picture;
        QSize area;
        QSize fitted;
    } cases[] = {
        // Too high at the area's width: the height decides, 533.33 truncated.
        { { 1600, 1200 }, { 600, 400 }, { 533, 400 } },
        // Small pictures are enlarged.
        { { 100, 50 }, { 600, 400 }, { 600, 300 } },
        // 399.75 truncated toward zero, not rounded.
        { { 1200, 1600 }, { 616, 533 }, { 399, 533 } },
        // Exactly the area's height: the width-first size stands.
        { { 600, 400 }, { 600, 400 }, { 600, 400 } },
        { { 300, 200 }, { 600, 400 }, { 600, 400 } },
        // 840 / 600 * 90 is 126 only when the quotient keeps extended precision.
        { { 90, 600 }, { 1848, 840 }, { 126, 840 } },
        { { 1, 1 }, { 616, 537 }, { 537, 537 } },
        { { 5000, 10 }, { 616, 537 }, { 616, 1 } },
        { { 10, 5000 }, { 616, 537 }, { 1, 537 } },
        { { 640, 480 }, { 0, 0 }, { 0, 0 } },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FittedSize(c.picture.width(), c.picture.height(), c.area.width(), c.area.height()), c.fitted)
            << c.picture.width() << " x " << c.picture.height() << " in " << c.area.width() << " x " << c.area.height();
    }
}

} // namespace
} // namespace tavo
