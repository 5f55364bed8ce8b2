/*
 * Draws each toolbar icon with QPainter into a fresh transparent 32 x 35 pixmap, in fixed pixel
 * coordinates. The icon number chooses the drawing, and an unknown number yields a blank pixmap.
 * Page draws the sheet with a folded corner that the new and PDF icons share.
 */
#include "app/ui/ToolbarIcons.h"

#include <QPainter>
#include <QPainterPath>

namespace {

void Page(QPainter& p, const QColor& fill)
{
    QPainterPath sheet;
    // The sheet's top right corner is cut off from (20, 4) to (26, 10); the two lines drawn after
    // the path mark the fold.
    sheet.moveTo(7, 4);
    sheet.lineTo(20, 4);
    sheet.lineTo(26, 10);
    sheet.lineTo(26, 31);
    sheet.lineTo(7, 31);
    sheet.closeSubpath();
    p.setPen(QPen(QColor(60, 60, 60), 1.2));
    p.setBrush(fill);
    p.drawPath(sheet);
    p.drawLine(20, 4, 20, 10);
    p.drawLine(20, 10, 26, 10);
}

// The window's own font, in bold: loaded for the toolbar's texts anyway, where
// another family would cost the start-up a font of its own.
QFont LabelFont(int pointSize)
{
    QFont font;
    font.setPointSize(pointSize);
    font.setBold(true);
    return font;
}

}  // namespace

QPixmap ToolbarIcon(int iconNumber)
{
    QPixmap pixmap(32, 35);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor green(96, 160, 40);
    switch (iconNumber) {
    // A green plus centred on (16, 20), in the lower part of the sheet.
    case 135:  // new
        Page(p, Qt::white);
        p.setPen(QPen(green, 2.5));
        p.drawLine(16, 14, 16, 26);
        p.drawLine(10, 20, 22, 20);
        break;
    case 136:  // open
        p.setPen(QPen(QColor(120, 90, 20), 1.2));
        p.setBrush(QColor(240, 200, 90));
        p.drawRect(3, 10, 26, 19);
        p.setBrush(QColor(250, 220, 120));
        // The flap is a slanted quadrilateral over the folder's lower part, so the folder looks
        // open.
        p.drawPolygon(QPolygonF({{3, 29}, {8, 16}, {31, 16}, {29, 29}}));
        break;
    case 131:  // save
        p.setPen(QPen(QColor(30, 50, 110), 1.2));
        p.setBrush(QColor(60, 90, 170));
        p.drawRoundedRect(4, 5, 24, 25, 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(9, 6, 14, 9);
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(10, 21, 12, 8);
        break;
    case 132:  // meter (preselection and data)
        p.setPen(QPen(QColor(60, 60, 60), 1.5));
        p.setBrush(QColor(200, 210, 220));
        p.drawRect(2, 16, 28, 8);
        p.setBrush(green);
        p.drawEllipse(QPointF(16, 12), 8, 8);
        p.setPen(QPen(Qt::white, 2));
        p.drawLine(QPointF(16, 12), QPointF(20, 7));
        break;
    // Axes run from (5, 4) down to (5, 30) and across to (30, 30), and the curve stays just inside
    // them.
    case 134:  // sizing: a curve
        p.setPen(QPen(QColor(60, 60, 60), 1.2));
        p.drawLine(5, 4, 5, 30);
        p.drawLine(5, 30, 30, 30);
        p.setPen(QPen(QColor(200, 40, 40), 2));
        p.setBrush(Qt::NoBrush);
        p.drawPath([] {
            QPainterPath curve;
            curve.moveTo(6, 28);
            curve.cubicTo(12, 8, 20, 24, 29, 6);
            return curve;
        }());
        break;
    case 137:  // print
        p.setPen(QPen(QColor(60, 60, 60), 1.2));
        p.setBrush(Qt::white);
        p.drawRect(9, 4, 14, 10);
        p.setBrush(QColor(170, 170, 180));
        p.drawRoundedRect(3, 13, 26, 12, 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(9, 22, 14, 9);
        break;
    case 149:  // PDF
        Page(p, Qt::white);
        p.setPen(QColor(190, 20, 20));
        p.setFont(LabelFont(7));
        // The label box spans the sheet's width, x 7 to 26, so the text is centred on the page
        // below the fold.
        p.drawText(QRect(7, 14, 19, 12), Qt::AlignCenter, QStringLiteral("PDF"));
        break;
    case 148:  // e-mail
        p.setPen(QPen(QColor(60, 60, 60), 1.2));
        p.setBrush(QColor(250, 245, 225));
        p.drawRect(3, 9, 26, 18);
        p.drawLine(3, 9, 16, 20);
        p.drawLine(29, 9, 16, 20);
        break;
    case 130:  // settings: a cog
        p.setPen(QPen(QColor(70, 70, 70), 4, Qt::SolidLine, Qt::RoundCap));
        // Eight teeth, one every 45 degrees, each a round-capped stroke from radius 8 to 12 about
        // the centre (16, 17). save and restore undo each rotation, so every tooth starts from the
        // unrotated frame.
        for (int i = 0; i < 8; ++i) {
            p.save();
            p.translate(16, 17);
            p.rotate(45.0 * i);
            p.drawLine(0, 8, 0, 12);
            p.restore();
        }
        p.setPen(QPen(QColor(70, 70, 70), 1));
        p.setBrush(QColor(150, 150, 150));
        // The body, radius 9, covers the teeth's inner ends and leaves their outer parts showing.
        p.drawEllipse(QPointF(16, 17), 9, 9);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(16, 17), 3.5, 3.5);
        break;
    case 133:  // help
        p.setPen(QPen(QColor(30, 70, 160), 1.2));
        p.setBrush(QColor(70, 120, 220));
        p.drawEllipse(QPointF(16, 17), 13, 13);
        p.setPen(Qt::white);
        p.setFont(LabelFont(15));
        // The text box is the circle's bounding square, (3, 4) to (29, 30), so the centred mark
        // sits in the middle of the circle.
        p.drawText(QRect(3, 4, 26, 26), Qt::AlignCenter, QStringLiteral("?"));
        break;
    default: break;
    }
    return pixmap;
}
