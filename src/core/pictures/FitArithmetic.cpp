/*
 * Finds the largest size that shows a picture whole; both picture sides must be nonzero, as either
 * may divide.
 */
#include "core/pictures/FitArithmetic.h"

namespace tavo {

QSize FittedSize(int pictureWidth, int pictureHeight, int areaWidth, int areaHeight)
{
    const double pw = pictureWidth;
    const double ph = pictureHeight;
    double w = areaWidth;
    double h = static_cast<double>(static_cast<long double>(w) / pw * ph);
    // 400 x 300 in 200 x 100: height 150 exceeds 100, so the width becomes 133.
    if (areaHeight < h) {
        h = areaHeight;
        w = static_cast<double>(static_cast<long double>(h) / ph * pw);
    }
    return QSize(static_cast<int>(w), static_cast<int>(h));
}

} // namespace tavo
