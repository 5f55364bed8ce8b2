/*
 * Converts dialog-template units to pixels from the font's letter width and height, the way
 * Windows dialog templates are laid out.
 */
#include "physical/controls/DialogUnits.h"

#include <QFont>
#include <QFontMetrics>

DialogBaseUnits BaseUnitsOf(const QFont& font)
{
    const QFontMetrics metrics(font);
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const int width = metrics.horizontalAdvance(letters);
    // The width of 52 letters over 26 is twice the average, so adding one and halving rounds half
    // up: 312 pixels gives 12, then 13 / 2 = 6.
    return {(width / 26 + 1) / 2, metrics.height()};
}

QRect MapDialogRect(int x, int y, int width, int height, const DialogBaseUnits& units)
{
    // Quarters rounded to nearest: x = 10 with units.x = 6 gives (60 + 2) / 4 = 15.
    const auto mapX = [&](int v) { return (v * units.x + 2) / 4; };
    const auto mapY = [&](int v) { return (v * units.y + 4) / 8; };
    // Both corners are mapped, as Windows does, so neighbours never overlap by rounding.
    return QRect(QPoint(mapX(x), mapY(y)), QPoint(mapX(x + width) - 1, mapY(y + height) - 1));
}
