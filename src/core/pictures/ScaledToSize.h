#pragma once

#include <QImage>
#include <QSize>

namespace tavo {

// The picture drawn at target size (proportions as the caller gives them),
// smoothly and at what the target's size costs: reduced by area with the
// box filter when it is no smaller on either side, the painter's smooth
// scaling otherwise or when it has an alpha channel to keep. A null picture
// when the memory for it is not there, or the target is larger than a
// picture may be (PictureMemoryLimit).
QImage ScaledToSize(const QImage& picture, QSize target);

} // namespace tavo
