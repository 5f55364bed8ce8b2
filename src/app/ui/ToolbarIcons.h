#pragma once
// The toolbar's icons, drawn by the program itself (32 x 35 pixels on a
// transparent background), by the icon numbers of the toolbar table.
#include <QPixmap>

QPixmap ToolbarIcon(int iconNumber);
