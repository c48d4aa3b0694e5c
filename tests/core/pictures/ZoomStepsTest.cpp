#include "core/pictures/ZoomSteps.h"

#include <gtest/gtest.h>

namespace tavo {
namespace {

TEST(ZoomStepsTest, AStepGoesToTheNextRungOfTheLadderFromAnyScale)
{
    const QSize photo(400, 300);
    const struct {
        double scale;
        ZoomDirection direction;
        std::optional<double> next;
    } cases[] = {
        // 1600 x 1200 fitted to 533 x 400 is just below a third, and
        // counts as a third: a step goes on to the next rung.
        { 533.0 / 1600, ZoomDirection::In, 0.5 },
        { 533.0 / 1600, ZoomDirection::Out, 0.25 },
        { 0.3, ZoomDirection::In, 1.0 / 3 },
        { 0.3, ZoomDirection::Out, 0.25 },
        { 1.0 / 3, ZoomDirection::Out, 0.25 },
        { 1.0 / 3 + 1e-9, ZoomDirection::In, 0.5 },
        { 2.0 / 3, ZoomDirection::In, 1.0 },
        { 1.0, ZoomDirection::In, 1.5 },
        { 1.0, ZoomDirection::Out, 2.0 / 3 },
        { 6.0, ZoomDirection::In, 8.0 },
        // The ends: nothing further.
        { 8.0, ZoomDirection::In, std::nullopt },
        { 9.5, ZoomDirection::In, std::nullopt },
        { 9.5, ZoomDirection::Out, 8.0 },
        { 1.0 / 16, ZoomDirection::Out, std::nullopt },
        { 0.01, ZoomDirection::Out, std::nullopt },
        { 0.01, ZoomDirection::In, 1.0 / 16 },
    };
    for (const auto& c : cases) {
        const std::optional<double> next = ZoomStep(c.scale, c.direction, photo);
        ASSERT_EQ(next.has_value(), c.next.has_value()) << c.scale;
        if (next) {
            EXPECT_DOUBLE_EQ(*next, *c.next) << c.scale;
        }
    }
    // In then out comes back to the same rung.
    for (double rung : { 1.0 / 12, 0.25, 1.0, 3.0 })
        EXPECT_DOUBLE_EQ(*ZoomStep(*ZoomStep(rung, ZoomDirection::In, photo), ZoomDirection::Out, photo), rung);
}

TEST(ZoomStepsTest, APictureIsNotEnlargedPastThePixelLimitButAlwaysReduced)
{
    // 6000 x 4000 at 1.5 would be 54 million pixels.
    const QSize large(6000, 4000);
    EXPECT_FALSE(ZoomStep(1.0, ZoomDirection::In, large));
    EXPECT_DOUBLE_EQ(*ZoomStep(0.9, ZoomDirection::In, large), 1.0);
    EXPECT_DOUBLE_EQ(*ZoomStep(1.0, ZoomDirection::Out, large), 2.0 / 3);
    // 4000 x 3000 at 2 is exactly 48 million: allowed; at 3 it is not.
    EXPECT_DOUBLE_EQ(*ZoomStep(1.5, ZoomDirection::In, QSize(4000, 3000)), 2.0);
    EXPECT_FALSE(ZoomStep(2.0, ZoomDirection::In, QSize(4000, 3000)));
    // Larger than the limit already: it can still be reduced.
    EXPECT_DOUBLE_EQ(*ZoomStep(1.0, ZoomDirection::Out, QSize(10000, 8000)), 2.0 / 3);
    EXPECT_FALSE(ZoomStep(1.0, ZoomDirection::In, QSize()));
}

TEST(ZoomStepsTest, SizesAndScalesKeepAtLeastAPixelAndReadTheLongerSide)
{
    EXPECT_EQ(ZoomedSize(QSize(1600, 1200), 2.0 / 3), QSize(1067, 800));
    EXPECT_EQ(ZoomedSize(QSize(5000, 10), 1.0 / 16), QSize(313, 1));
    EXPECT_EQ(ZoomedSize(QSize(10, 5000), 1.0 / 16), QSize(1, 313));
    // Fitted 5000 x 10 to 616 x 1: the width tells the scale, not the height.
    EXPECT_DOUBLE_EQ(ShownScale(QSize(5000, 10), QSize(616, 1)), 616.0 / 5000);
    EXPECT_DOUBLE_EQ(ShownScale(QSize(10, 5000), QSize(1, 537)), 537.0 / 5000);
    EXPECT_DOUBLE_EQ(ShownScale(QSize(1600, 1200), QSize(1600, 1200)), 1.0);
}

TEST(ZoomStepsTest, ThePointUnderThePointerStaysUnderIt)
{
    const struct {
        int pointer;
        int position; // the control's, minus the scroll value
        int oldLength;
        int newLength;
        int scroll;
    } cases[] = {
        // 150 of 400 in, doubled: 300 of 800, still at 50 in the view.
        { 50, -100, 400, 800, 250 },
        // Halved back.
        { 50, -250, 800, 400, 100 },
        // A picture smaller than the view, at its left edge.
        { 100, 0, 300, 600, 100 },
        // The pointer beside the picture holds the picture's edge there.
        { 500, 0, 300, 600, 100 },
        { 20, 40, 300, 600, -20 },
        { 0, 0, 0, 10, 0 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ScrollAfterZoom(c.pointer, c.position, c.oldLength, c.newLength), c.scroll)
            << c.pointer << " at " << c.position << ", " << c.oldLength << " to " << c.newLength;
    }
}

} // namespace
} // namespace tavo
