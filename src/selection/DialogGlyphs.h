#pragma once

#include <QImage>

namespace tavo {

// The pictures on the two dialogs' buttons, drawn by code at their designed
// 20 x 20 size.
QImage GreenTickGlyph(); // the settings dialog's save
QImage RedCrossGlyph(); // both dialogs' cancel
QImage CopyPagesGlyph(); // the copy dialog's copy: two pages, the front one blue

} // namespace tavo
