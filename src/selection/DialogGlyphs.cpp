/*
 * Paints the three button pictures with QPainter. Each function takes a fresh transparent canvas
 * from one helper, draws on it and returns it by value, so the calls share no state.
 */
#include "selection/DialogGlyphs.h"

#include <QPainter>
#include <QPen>

namespace tavo {
namespace {

constexpr int Size = 20;

QImage Canvas()
{
    QImage image(Size, Size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels; without this the area around the strokes would show
    // leftover memory.
    image.fill(Qt::transparent);
    return image;
}

} // namespace

QImage GreenTickGlyph()
{
    QImage image = Canvas();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x00, 0x80, 0x00), 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(QPolygonF({ QPointF(3, 10.5), QPointF(8, 15.5), QPointF(17, 4.5) }));
    return image;
}

QImage RedCrossGlyph()
{
    QImage image = Canvas();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0xE0, 0x00, 0x00), 3.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(4, 4), QPointF(16, 16));
    painter.drawLine(QPointF(16, 4), QPointF(4, 16));
    return image;
}

QImage CopyPagesGlyph()
{
    QImage image = Canvas();
    QPainter painter(&image);
    painter.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
    painter.setBrush(Qt::white);
    // With a one-pixel pen, half coordinates land on whole pixels: the edge at 1.5 spans 1 to 2.
    painter.drawRect(QRectF(1.5, 1.5, 11, 13));
    painter.setPen(QPen(QColor(0x00, 0x00, 0x80), 1));
    painter.setBrush(QColor(0x1E, 0x5A, 0xD2));
    // Drawn second, so it covers the lower right of the first page.
    painter.drawRect(QRectF(7.5, 5.5, 11, 13));
    painter.setPen(QPen(QColor(0xB4, 0xD7, 0xFF), 1));
    for (int y = 9; y <= 15; y += 3)
        painter.drawLine(QPointF(9.5, y + 0.5), QPointF(16.5, y + 0.5));
    return image;
}

} // namespace tavo
