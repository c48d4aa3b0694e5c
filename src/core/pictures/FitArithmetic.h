#pragma once

#include <QSize>

namespace tavo {

// The size that shows a pictureWidth x pictureHeight picture whole in an
// areaWidth x areaHeight area, proportions kept, enlarged or reduced. Width
// first; the height decides only when the width-first height exceeds the
// area. Divides first and multiplies second at extended precision, keeps the
// product as a double and truncates toward zero, so every size comes out to
// the pixel as the program always showed it.
QSize FittedSize(int pictureWidth, int pictureHeight, int areaWidth, int areaHeight);

} // namespace tavo
