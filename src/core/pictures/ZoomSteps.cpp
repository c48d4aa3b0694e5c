/*
 * Does the arithmetic of zooming without keeping any state. A scale measured from the shown
 * picture leads to the next rung of a fixed ladder, the rung to a size in pixels, and the old and
 * new lengths to a scroll value for each axis. The pixel limit is tested on the same rounded size
 * that ZoomedSize returns.
 */
#include "core/pictures/ZoomSteps.h"

#include <algorithm>
#include <cmath>

namespace tavo {
namespace {

// Must stay ascending, as ZoomStep takes the first rung that fits from either end. Neighbours must
// differ by clearly more than SameScale, or a step would skip one.
constexpr double Ladder[]
    = { 1.0 / 16, 1.0 / 12, 1.0 / 8, 1.0 / 6, 1.0 / 4, 1.0 / 3, 1.0 / 2, 2.0 / 3, 1.0, 1.5, 2.0, 3.0, 4.0, 6.0, 8.0 };

// A fitted scale within this part of a rung counts as that rung: a step to
// it would hardly change the picture.
constexpr double SameScale = 0.05;

std::int64_t Pixels(QSize size)
{
    // Widened before multiplying: 60000 x 60000 does not fit an int.
    return std::int64_t(size.width()) * size.height();
}

} // namespace

double ShownScale(QSize picture, QSize shown)
{
    if (picture.isEmpty())
        return 1;
    return picture.width() >= picture.height() ? double(shown.width()) / picture.width()
                                               : double(shown.height()) / picture.height();
}

// From 0.2, In looks above 0.21 and gives 1/4; Out looks below 0.19 and gives 1/6. From 0.24, In
// looks above 0.252, so 1/4 is passed over for 1/3.
std::optional<double> ZoomStep(double scale, ZoomDirection direction, QSize picture)
{
    if (picture.isEmpty())
        return std::nullopt;
    std::optional<double> next;
    if (direction == ZoomDirection::In) {
        const auto* rung = std::find_if(
            std::begin(Ladder), std::end(Ladder), [scale](double r) { return r > scale * (1 + SameScale); });
        if (rung != std::end(Ladder))
            next = *rung;
    } else {
        const auto rung = std::find_if(
            std::rbegin(Ladder), std::rend(Ladder), [scale](double r) { return r < scale * (1 - SameScale); });
        if (rung != std::rend(Ladder))
            next = *rung;
    }
    // Rungs up to 1:1 are exempt, so even a huge picture can reach its actual size. A 6000 x 4000
    // picture at 1.5 would have 54 million pixels, so that step is refused.
    if (next && *next > 1 && Pixels(ZoomedSize(picture, *next)) > ZoomPixelLimit)
        return std::nullopt;
    return next;
}

QSize ZoomedSize(QSize picture, double scale)
{
    const auto side = [scale](int length) { return std::max(1, int(std::lround(length * scale))); };
    return QSize(side(picture.width()), side(picture.height()));
}

int ScrollAfterZoom(int pointer, int controlPosition, int oldLength, int newLength)
{
    if (oldLength <= 0)
        return 0;
    // With the pointer at 300 and the control at -100, the point is 400 along the picture. Growing
    // from 1000 to 1500 moves it to 600, so the scroll value is 300. The result is not clamped and
    // can be negative.
    const double onPicture = std::clamp(pointer - controlPosition, 0, oldLength);
    return int(std::lround(onPicture * newLength / oldLength)) - pointer;
}

} // namespace tavo
