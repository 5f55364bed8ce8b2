#pragma once
// Dialog units: positions and sizes of dialog templates, in quarters of the
// dialog font's average character width and eighths of its height.
#include <QRect>

class QFont;

struct DialogBaseUnits {
    int x = 0;  // average width of the Latin letters, rounded
    int y = 0;  // character height
};

DialogBaseUnits BaseUnitsOf(const QFont& font);

// A rectangle given in dialog units, in pixels.
QRect MapDialogRect(int x, int y, int width, int height, const DialogBaseUnits& units);
