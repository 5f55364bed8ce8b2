/*
 * Maps the three supported system colour indices to the application palette's base, text and
 * button colours. Without a QGuiApplication it returns fixed white, black and light grey instead.
 */
#include "platform/gdi/SysColor.h"

#include <QGuiApplication>
#include <QPalette>

namespace zb {
namespace {

COLORREF FromQColor(const QColor& color)
{
    return RGB(color.red(), color.green(), color.blue());
}

}  // namespace

COLORREF GetSysColor(int index)
{
    const bool hasApp = QGuiApplication::instance() != nullptr;
    const QPalette palette = hasApp ? QGuiApplication::palette() : QPalette();
    switch (index) {
    case COLOR_WINDOW: return hasApp ? FromQColor(palette.color(QPalette::Base)) : RGB(255, 255, 255);
    case COLOR_WINDOWTEXT: return hasApp ? FromQColor(palette.color(QPalette::Text)) : RGB(0, 0, 0);
    case COLOR_BTNFACE: return hasApp ? FromQColor(palette.color(QPalette::Button)) : RGB(240, 240, 240);
    default: return 0;
    }
}

}  // namespace zb
