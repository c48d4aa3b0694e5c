#pragma once

#include <QImage>
#include <functional>

namespace tavo {

enum class TurnDirection { CounterClockwise, Clockwise };

// Told, as the work goes on, the index of the last source column that has been
// written in full; the last call reports width - 1.
using TurnProgress = std::function<void(int column)>;

// A new bitmap, H wide and W high, holding the picture turned by a quarter:
// counterclockwise the pixel (x, y) lands at (y, W - 1 - x), clockwise at
// (H - 1 - y, x). The picture itself is only read. An empty picture gives an
// empty one and no progress.
QImage QuarterTurn(const QImage& picture, TurnDirection direction, const TurnProgress& progress = {});

// The mirrors across a diagonal (EXIF orientations 5 and 7): across the main
// diagonal (x, y) lands at (y, x); across the other at (H - 1 - y, W - 1 - x).
enum class Diagonal { Main, Anti };
QImage MirrorDiagonally(const QImage& picture, Diagonal diagonal);

// Mirrors the bitmap in place, left to right and/or top to bottom.
void MirrorInPlace(QImage& picture, bool horizontal, bool vertical);

} // namespace tavo
