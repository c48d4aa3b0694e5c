#pragma once

#include <QSize>
#include <cstdint>
#include <optional>

namespace tavo {

enum class ZoomDirection { In, Out };

// The shown picture is scaled once and kept whole while it is shown: a zoom
// above 1:1 that would make it larger than this is not offered.
constexpr std::int64_t ZoomPixelLimit = 48'000'000;

// The scale a picture is shown at in a control of the given size, measured
// along its longer side (the shorter one was truncated more).
double ShownScale(QSize picture, QSize shown);

// The next scale from scale in direction on the zoom's ladder (1/16 … 8, with
// 1:1 on it), or nothing past either end, or when the picture would grow past
// ZoomPixelLimit.
std::optional<double> ZoomStep(double scale, ZoomDirection direction, QSize picture);

// The picture's size at scale, rounded, at least one pixel either way.
QSize ZoomedSize(QSize picture, double scale);

// Where one scroll bar goes so that the point of the picture under the
// pointer stays under it: pointer and the control's position in the view's
// coordinates (the position is minus the scroll value), the control's length
// before and after. A pointer beside the picture holds the picture's edge.
int ScrollAfterZoom(int pointer, int controlPosition, int oldLength, int newLength);

} // namespace tavo
