/*
 * Draws the program's pictures in code: button glyphs, the banner, the emblem and the icon. Each
 * function paints on a fresh canvas with QPainter, ends the painter and then converts the image to
 * the depth it is delivered in. To16Colours uses a fixed table and To256Colours one built from the
 * picture, and both hand the mapping to ToIndexed; TrueColour keeps soft edges and partial
 * transparency. DrawEmblem and DrawTwoPages are shared by several pictures, scaled by the painter
 * or placed by a layout.
 */
#include "controls/Glyphs.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace tavo {
namespace {

constexpr QRgb kTransparent = 0x00000000;
constexpr int kDialogGlyphSide = 20;

// The colours the 16-colour glyphs are drawn in: transparency and fifteen
// opaque colours, so the colour table never exceeds sixteen entries.
const QVector<QRgb>& SixteenColours()
{
    // The transparent entry must stay at index 0, the index Nearest falls back on when no entry
    // has a matching alpha.
    static const QVector<QRgb> table = {
        kTransparent, qRgb(0x00, 0x00, 0x00), // black
        qRgb(0x80, 0x80, 0x80), // grey
        qRgb(0xC0, 0xC0, 0xC0), // silver
        qRgb(0xFF, 0xFF, 0xFF), // white
        qRgb(0x00, 0x00, 0x80), // navy
        qRgb(0x1E, 0x5A, 0xD2), // blue
        qRgb(0x8C, 0xC8, 0xF0), // sky
        qRgb(0x80, 0x00, 0x00), // maroon
        qRgb(0xE0, 0x20, 0x20), // red
        qRgb(0xFF, 0xD7, 0x00), // yellow
        qRgb(0xF0, 0x8C, 0x00), // orange
        qRgb(0x2E, 0x8B, 0x3A), // green
        qRgb(0x7C, 0xC8, 0x50), // light green
        qRgb(0x8B, 0x5A, 0x2B), // brown
        qRgb(0xFF, 0xF5, 0xB0), // pale yellow
    };
    return table;
}

QImage Canvas(int width, int height, QColor background = Qt::transparent)
{
    // Painting is done in the premultiplied format, which suits QPainter's blending. The
    // converters turn it into plain ARGB before they read pixels.
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    return image;
}

// Transparent when mostly transparent, otherwise the opaque colour.
QRgb Opaque(QRgb pixel)
{
    if (qAlpha(pixel) < 128)
        return kTransparent;
    return qRgb(qRed(pixel), qGreen(pixel), qBlue(pixel));
}

int Distance(QRgb a, QRgb b)
{
    // Pixels arrive here through Opaque, so their alpha is 0 or 255. The largest value keeps a
    // transparent pixel from being matched to an opaque colour, however close the two are.
    if (qAlpha(a) != qAlpha(b))
        return std::numeric_limits<int>::max();
    const int r = qRed(a) - qRed(b);
    const int g = qGreen(a) - qGreen(b);
    const int bl = qBlue(a) - qBlue(b);
    // Green differences weigh most and red ones least. Black against white gives (2 + 4 + 3) * 255
    // * 255 = 585225, far within an int.
    return 2 * r * r + 4 * g * g + 3 * bl * bl;
}

int Nearest(const QVector<QRgb>& table, QRgb colour)
{
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (int i = 0; i < table.size(); ++i) {
        const int d = Distance(table[i], colour);
        // The strict comparison lets the earlier of two equally near entries win.
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

// Maps every pixel to the nearest entry of the table; pixels less than half
// opaque become the transparent entry (if the table has one).
QImage ToIndexed(const QImage& drawn, const QVector<QRgb>& table)
{
    // In the premultiplied format a half-transparent red is stored with its red about halved.
    // Reading the pixels without this conversion would match such edge pixels to colours that are
    // too dark.
    const QImage source = drawn.convertToFormat(QImage::Format_ARGB32);
    QImage out(source.size(), QImage::Format_Indexed8);
    out.setColorTable(table);
    // Remembers the index found for each colour, so the table is searched once per distinct colour
    // and not once per pixel.
    QHash<QRgb, int> cache;
    for (int y = 0; y < source.height(); ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        uchar* line = out.scanLine(y);
        for (int x = 0; x < source.width(); ++x) {
            const QRgb colour = Opaque(in[x]);
            auto it = cache.constFind(colour);
            if (it == cache.constEnd())
                it = cache.insert(colour, Nearest(table, colour));
            // An index has to fit in one byte. Both callers keep to that, with tables of sixteen
            // and of at most 256 entries.
            line[x] = static_cast<uchar>(it.value());
        }
    }
    return out;
}

QImage To16Colours(const QImage& drawn)
{
    return ToIndexed(drawn, SixteenColours());
}

// The most frequent colours exactly (the rest mapped to their nearest).
QImage To256Colours(const QImage& drawn)
{
    const QImage source = drawn.convertToFormat(QImage::Format_ARGB32);
    QHash<QRgb, int> counts;
    for (int y = 0; y < source.height(); ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        for (int x = 0; x < source.width(); ++x)
            ++counts[Opaque(in[x])];
    }
    std::vector<std::pair<int, QRgb>> byCount;
    // The count is negated so that an ascending sort puts the most frequent colour first: 300 and
    // 20 pixels become -300 and -20. Equal counts are ordered by colour value, so the table does
    // not depend on the hash's order.
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it)
        byCount.emplace_back(-it.value(), it.key());
    std::sort(byCount.begin(), byCount.end());
    QVector<QRgb> table;
    for (const auto& entry : byCount) {
        // With 256 colours or fewer the loop takes them all, and each pixel then finds its own
        // colour at distance 0.
        if (table.size() == 256)
            break;
        table.append(entry.second);
    }
    return ToIndexed(source, table);
}

void Antialias(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
}

// A photograph in a round frame: sky, sun, hills. Drawn into a 32 x 32 box;
// the painter's transform scales it. Without antialiasing for the 16-colour
// rendering, whose palette has no blends of these colours.
void DrawEmblem(QPainter& painter, bool antialias = true)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, antialias);
    const QRectF disc(1.5, 1.5, 29, 29);
    QPainterPath round;
    round.addEllipse(disc);

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x8C, 0xC8, 0xF0));
    painter.drawPath(round);

    // The hills are drawn out to the corners of the box, and the sun and hills rely on this clip
    // to stay inside the disc.
    painter.setClipPath(round);
    painter.setBrush(QColor(0xFF, 0xD7, 0x00));
    painter.setPen(QPen(QColor(0xF0, 0x8C, 0x00), 1.2));
    painter.drawEllipse(QPointF(21.5, 10.5), 4.5, 4.5);

    QPainterPath far;
    far.moveTo(0, 24);
    far.lineTo(9, 13);
    far.lineTo(16, 21);
    far.lineTo(20, 17);
    far.lineTo(32, 27);
    far.lineTo(32, 32);
    far.lineTo(0, 32);
    far.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x2E, 0x8B, 0x3A));
    painter.drawPath(far);

    QPainterPath near;
    near.moveTo(0, 27);
    near.quadTo(14, 20, 32, 29);
    near.lineTo(32, 32);
    near.lineTo(0, 32);
    near.closeSubpath();
    // Drawn after the far hills, because the nearer slope has to cover their feet.
    painter.setBrush(QColor(0x7C, 0xC8, 0x50));
    painter.drawPath(near);
    painter.setClipping(false);

    // The rim comes last and without the clip, which would cut off the outer half of its line.
    // With a pen 2 wide it reaches from 0.5 to 31.5, just inside the box.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0x00, 0x00, 0x80), 2));
    painter.drawEllipse(disc);
    painter.restore();
}

QImage EmblemPicture(int size, bool antialias = true)
{
    QImage image = Canvas(size, size);
    QPainter painter(&image);
    // The drawing is in units of a 32 x 32 box, so at size 16 everything is halved and the rim
    // becomes 1 pixel wide.
    painter.scale(size / 32.0, size / 32.0);
    DrawEmblem(painter, antialias);
    painter.end();
    return image;
}

// Two overlapping pages, the back one white, the front one blue with lines
// of text: the copy buttons of the main window and of the copy dialog, each
// at its own size.
struct TwoPagesLayout {
    QRectF back;
    QRectF front;
    qreal firstLine; // below the front page's top edge
    qreal lineStep;
    int lines;
    bool backLine; // a short grey line on the back page too
};

void DrawTwoPages(QPainter& painter, const TwoPagesLayout& layout)
{
    // The back page goes first, so that the front one covers the part where they overlap.
    painter.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
    painter.setBrush(Qt::white);
    painter.drawRect(layout.back);
    if (layout.backLine) {
        painter.setPen(QPen(QColor(0xA0, 0xA0, 0xA0), 1));
        painter.drawLine(layout.back.topLeft() + QPointF(2, 2), layout.back.topLeft() + QPointF(4, 2));
    }
    painter.setPen(QPen(QColor(0x00, 0x00, 0x80), 1));
    painter.setBrush(QColor(0x1E, 0x5A, 0xD2));
    painter.drawRect(layout.front);
    painter.setPen(QPen(QColor(0xB4, 0xD7, 0xFF), 1));
    for (int line = 0; line < layout.lines; ++line) {
        // In the main window's glyph the front page starts at 3.5, the first line is 3 below and
        // the step is 2, so the lines fall at 6.5, 8.5 and 10.5, above the page's lower edge at
        // 12.5.
        const qreal y = layout.front.top() + layout.firstLine + line * layout.lineStep;
        painter.drawLine(QPointF(layout.front.left() + 2, y), QPointF(layout.front.right() - 2, y));
    }
}

// The dialogs' glyphs share their size and keep the canvas's depth.
template <class Draw> QImage DialogGlyph(Draw draw)
{
    QImage image = Canvas(kDialogGlyphSide, kDialogGlyphSide);
    QPainter painter(&image);
    draw(painter);
    painter.end();
    return image;
}

QImage TrueColour(const QImage& drawn)
{
    return drawn.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

QImage PencilOnNotePadGlyph()
{
    QImage image = Canvas(32, 32);
    QPainter painter(&image);
    Antialias(painter);

    // The pad, in the middle 20 x 20 that a 20 x 20 button shows.
    const QRectF pad(8.5, 9.5, 13, 15);
    painter.setPen(QPen(QColor(0x00, 0x00, 0x80), 1));
    painter.setBrush(QColor(0x8C, 0xC8, 0xF0));
    painter.drawRect(pad);
    painter.setPen(QPen(QColor(0x1E, 0x5A, 0xD2), 1));
    // Runs for y = 14, 17 and 20. The added half centres the 1-pixel pen on a pixel row, so the
    // lines stay sharp under antialiasing.
    for (int y = 14; y <= 22; y += 3)
        painter.drawLine(QPointF(10.5, y + 0.5), QPointF(19.5, y + 0.5));
    // The binding along the top.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x00, 0x00, 0x80));
    painter.drawRect(QRectF(8, 8, 14, 3));
    painter.setBrush(QColor(0xC0, 0xC0, 0xC0));
    for (int x = 10; x <= 19; x += 3)
        painter.drawRect(QRectF(x, 8, 1, 2));

    // The pencil, its point on the pad, its body running up and right.
    painter.translate(14, 20);
    // From here the pencil is drawn lying flat along the x axis, its tip at 0 and its end at 22.
    // The turn puts the tip at (14, 20) and the end near (29.6, 4.4). The parts must keep meeting
    // at 4.5, 17.5 and 19.5, or gaps appear between wood, body, ferrule and eraser.
    painter.rotate(-45);
    const QColor outline(0x50, 0x3C, 0x14);
    painter.setPen(QPen(outline, 0.8));
    painter.setBrush(QColor(0xF5, 0xD2, 0x9B)); // bare wood
    QPolygonF wood;
    wood << QPointF(0, 0) << QPointF(4.5, -2.2) << QPointF(4.5, 2.2);
    painter.drawPolygon(wood);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x20, 0x20, 0x20)); // lead
    QPolygonF lead;
    lead << QPointF(-0.3, 0) << QPointF(1.8, -0.9) << QPointF(1.8, 0.9);
    painter.drawPolygon(lead);
    painter.setPen(QPen(outline, 0.8));
    painter.setBrush(QColor(0xFF, 0xD7, 0x00)); // yellow body
    painter.drawRect(QRectF(4.5, -2.2, 13, 4.4));
    painter.setPen(QPen(QColor(0xF0, 0x8C, 0x00), 0.8));
    painter.drawLine(QPointF(5, 0), QPointF(17, 0));
    painter.setPen(QPen(outline, 0.8));
    painter.setBrush(QColor(0xC0, 0xC0, 0xC0)); // ferrule
    painter.drawRect(QRectF(17.5, -2.2, 2, 4.4));
    painter.setBrush(QColor(0xF0, 0x80, 0x90)); // eraser
    painter.drawRect(QRectF(19.5, -2.2, 2.5, 4.4));
    painter.end();
    // The antialiased edges hold blends that a fixed table of sixteen would lose. Partial
    // transparency still goes: each pixel ends up opaque or fully transparent.
    return To256Colours(image);
}

QImage TurnLeftGlyph()
{
    QImage image = Canvas(16, 16);
    QPainter painter(&image);

    // The set square: right angle at the bottom left, a triangular hole.
    QPainterPath square;
    square.moveTo(0.5, 5.5);
    square.lineTo(10.5, 15.5);
    square.lineTo(0.5, 15.5);
    square.closeSubpath();
    QPainterPath hole;
    hole.moveTo(2.5, 10.5);
    hole.lineTo(5.5, 13.5);
    hole.lineTo(2.5, 13.5);
    hole.closeSubpath();
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(QColor(0xC0, 0xC0, 0xC0));
    // Subtracting the hole leaves those pixels transparent, so the button's background shows
    // through. This part is painted before antialiasing is switched on, which keeps its edges
    // hard.
    painter.drawPath(square.subtracted(hole));
    painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
    painter.drawLine(QPointF(2.5, 6.5), QPointF(2.5, 8.5));

    // The arrow: up the right side, over the top, pointing left.
    Antialias(painter);
    const QColor blue(0x1E, 0x5A, 0xD2);
    QPainterPath arc;
    arc.moveTo(13.5, 13);
    arc.cubicTo(QPointF(14.5, 8), QPointF(13.5, 3.5), QPointF(8.5, 3.5));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(blue, 2, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    painter.drawPath(arc);
    QPolygonF head;
    // The head's base lies at x = 9 and the arc ends at 8.5, so the two overlap by half a pixel
    // and no gap shows between them.
    head << QPointF(4, 3.5) << QPointF(9, -0.5) << QPointF(9, 7.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(blue);
    painter.drawPolygon(head);
    painter.end();
    return To16Colours(image);
}

QImage TurnRightGlyph()
{
    // Mirroring left to right keeps the pair of buttons matched: a change to the left glyph
    // changes this one too.
    return TurnLeftGlyph().mirrored(true, false);
}

QImage TwoPagesGlyph()
{
    QImage image = Canvas(15, 13);
    QPainter painter(&image);
    // The front page's right and lower edges at 13.5 and 12.5 are drawn on column 13 and row 12,
    // the latter being the last row of the canvas. A larger page would need a larger canvas.
    DrawTwoPages(painter, { QRectF(0.5, 0.5, 8, 9), QRectF(5.5, 3.5, 8, 9), 3, 2, 3, true });
    painter.end();
    return TrueColour(image);
}

QImage DarkRedCrossGlyph()
{
    QImage image = Canvas(14, 15);
    QPainter painter(&image);
    Antialias(painter);
    painter.setPen(QPen(QColor(0x8B, 0x00, 0x00), 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(2.5, 3), QPointF(11.5, 12));
    painter.drawLine(QPointF(11.5, 3), QPointF(2.5, 12));
    painter.end();
    return TrueColour(image);
}

QImage BlankPageGlyph()
{
    QImage image = Canvas(16, 15);
    QPainter painter(&image);
    QPolygonF page;
    page << QPointF(2.5, 0.5) << QPointF(9.5, 0.5) << QPointF(13.5, 4.5) << QPointF(13.5, 14.5) << QPointF(2.5, 14.5);
    painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    painter.setBrush(Qt::white);
    painter.drawPolygon(page);
    QPolygonF fold;
    // The fold shares the two ends of the page's cut corner, (9.5, 0.5) and (13.5, 4.5), so moving
    // one shape means moving the other.
    fold << QPointF(9.5, 0.5) << QPointF(9.5, 4.5) << QPointF(13.5, 4.5);
    painter.setBrush(QColor(0xC8, 0xC8, 0xC8));
    painter.drawPolygon(fold);
    painter.end();
    return To256Colours(image);
}

QImage GearGlyph()
{
    QImage image = Canvas(16, 16);
    QPainter painter(&image);
    Antialias(painter);
    const QPointF centre(8, 8);

    QPainterPath wheel;
    wheel.addEllipse(centre, 5, 5);
    for (int i = 0; i < 8; ++i) {
        QPainterPath tooth;
        tooth.addRect(QRectF(-1.4, -7.6, 2.8, 4));
        // The transform turns the tooth about the origin first and then moves it to the centre.
        // The extra 22.5 degrees puts a gap, not a tooth, straight up. Each tooth reaches inwards
        // to 3.6, inside the wheel's radius of 5, so united gives one outline with no seams.
        wheel = wheel.united(QTransform().translate(centre.x(), centre.y()).rotate(i * 45.0 + 22.5).map(tooth));
    }
    QPainterPath hole;
    hole.addEllipse(centre, 2, 2);
    wheel = wheel.subtracted(hole);

    painter.setPen(QPen(QColor(0x2A, 0x64, 0xA0), 1));
    painter.setBrush(QColor(0x96, 0xCD, 0xF5));
    painter.drawPath(wheel);
    painter.end();
    return TrueColour(image);
}

QImage BannerPicture()
{
    // This format has no transparency, so the banner carries its own white background.
    QImage image(170, 65, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    Antialias(painter);
    painter.setRenderHint(QPainter::TextAntialiasing);

    // The emblem, top right.
    painter.save();
    // At 18 pixels wide the emblem covers x from 149 to 167, which leaves 3 pixels to the banner's
    // right edge.
    painter.translate(149, 3);
    painter.scale(18 / 32.0, 18 / 32.0);
    DrawEmblem(painter);
    painter.restore();

    // The English name, shrunk until it clears the emblem.
    QFont latin;
    latin.setFamilies({ "DejaVu Sans", "Liberation Sans", "Arial", "Helvetica" });
    latin.setBold(true);
    int size = 17;
    // Tries 17 pixels downwards and stops at the first size that fits. From x = 4 a width of 142
    // ends at 146, before the emblem at 149. If no size fits, the font keeps the last one tried,
    // 9.
    for (; size > 8; --size) {
        latin.setPixelSize(size);
        if (QFontMetrics(latin).horizontalAdvance(QStringLiteral("TAVO Photo Viewer")) <= 142)
            break;
    }
    painter.setFont(latin);
    painter.setPen(QColor(0x00, 0x00, 0x80));
    painter.drawText(QRectF(4, 4, 144, 24), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("TAVO Photo Viewer"));

    // The Chinese name (in the user's language), under it and as wide as the banner allows.
    const QString chinese = QCoreApplication::translate("Glyphs", "數碼照片瀏覽器");
    QFont cjk;
    cjk.setFamilies({ "Noto Sans CJK TC", "Noto Sans CJK HK", "Noto Sans CJK JP", "WenQuanYi Micro Hei",
        "Microsoft JhengHei", "PMingLiU" });
    // The text's length depends on the translation, so its size is measured too. A width of 160
    // from x = 4 ends at 164, within the 166 where its box ends.
    for (size = 22; size > 8; --size) {
        cjk.setPixelSize(size);
        if (QFontMetrics(cjk).horizontalAdvance(chinese) <= 160)
            break;
    }
    painter.setFont(cjk);
    painter.setPen(QColor(0x20, 0x20, 0x20));
    painter.drawText(QRectF(4, 32, 162, 30), Qt::AlignLeft | Qt::AlignVCenter, chinese);

    // A thin rule between the lines.
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The rule at y = 30 runs in the gap between the two text boxes, which end at 28 and begin at
    // 32. Without antialiasing it is one clean row of pixels.
    painter.setPen(QColor(0x8C, 0xC8, 0xF0));
    painter.drawLine(4, 30, 165, 30);
    painter.end();
    return image;
}

QImage GreenTickGlyph()
{
    return DialogGlyph([](QPainter& painter) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0x00, 0x80, 0x00), 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The round pen adds 1.75 around these points, so the tick spans about 1.25 to 18.75
        // across and stays inside the 20-pixel canvas.
        painter.drawPolyline(QPolygonF({ QPointF(3, 10.5), QPointF(8, 15.5), QPointF(17, 4.5) }));
    });
}

QImage RedCrossGlyph()
{
    return DialogGlyph([](QPainter& painter) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0xE0, 0x00, 0x00), 3.5, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(4, 4), QPointF(16, 16));
        painter.drawLine(QPointF(16, 4), QPointF(4, 16));
    });
}

QImage CopyPagesGlyph()
{
    return DialogGlyph([](QPainter& painter) {
        DrawTwoPages(painter, { QRectF(1.5, 1.5, 11, 13), QRectF(7.5, 5.5, 11, 13), 4, 3, 3, false });
    });
}

QImage ApplicationEmblem()
{
    // Without antialiasing the picture holds only colours that are in the table of sixteen, so the
    // conversion changes none of them. A new colour in DrawEmblem would need an entry there, or it
    // would turn into its nearest neighbour.
    return To16Colours(EmblemPicture(32, false));
}

QImage ApplicationIconPicture(int size)
{
    // The emblem is drawn afresh at each size and not scaled from a finished bitmap, so its edges
    // stay smooth.
    return TrueColour(EmblemPicture(size));
}

QIcon ApplicationIcon()
{
    // The 32-pixel picture is the sixteen-colour emblem that the dialogs show; the other sizes are
    // in true colour. QIcon chooses among them by the size asked for.
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(ApplicationIconPicture(16)));
    icon.addPixmap(QPixmap::fromImage(ApplicationEmblem()));
    for (int size : { 48, 64, 128 })
        icon.addPixmap(QPixmap::fromImage(ApplicationIconPicture(size)));
    return icon;
}

} // namespace tavo
