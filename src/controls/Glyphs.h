#pragma once

#include <QIcon>
#include <QImage>

namespace tavo {

// The pictures of the main window's buttons, its banner and the application
// icon, drawn by code at their designed sizes and colour depths.
QImage PencilOnNotePadGlyph(); // 32 x 32, 256 colours: a yellow pencil writing on a blue note pad
QImage TurnLeftGlyph(); // 16 x 16, 16 colours: a set square with a blue arrow curving up and left
QImage TurnRightGlyph(); // 16 x 16, 16 colours: its mirror image
QImage TwoPagesGlyph(); // 15 x 13, true colour: two overlapping pages, the front one blue
QImage DarkRedCrossGlyph(); // 14 x 15, true colour: a dark red cross
QImage BlankPageGlyph(); // 16 x 15, 256 colours: an empty white page with a folded corner
QImage GearGlyph(); // 16 x 16, true colour: a light blue gear wheel
QImage BannerPicture(); // 170 x 65, true colour: two lines of text on white, an emblem top right
QImage ApplicationEmblem(); // 32 x 32, 16 colours: the application icon
QImage ApplicationIconPicture(int size); // size x size, true colour: the emblem drawn at that size
QIcon ApplicationIcon();

// The pictures on the two dialogs' buttons, 20 x 20, true colour.
QImage GreenTickGlyph(); // the settings dialog's save
QImage RedCrossGlyph(); // both dialogs' cancel
QImage CopyPagesGlyph(); // the copy dialog's copy: TwoPagesGlyph's two pages, larger

} // namespace tavo
