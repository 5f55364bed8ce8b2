/*
 * Reads Caps Lock, Num Lock and Scroll Lock from the X server's named keyboard indicators. With no
 * X11 display (no application, or another platform) it returns nothing rather than an all-off
 * state.
 */
#include "framework/LockKeyState.h"

#include <QGuiApplication>

#include <X11/XKBlib.h>

namespace zb {

std::optional<LockKeyState> ReadLockKeyState()
{
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display)
        return std::nullopt;
    // These are writable arrays because XInternAtoms takes char**. With only-if-exists True, no
    // atoms are created on the server.
    char capsName[] = "Caps Lock";
    char numName[] = "Num Lock";
    char scrollName[] = "Scroll Lock";
    char* names[] = {capsName, numName, scrollName};
    Atom atoms[3] = {};
    if (!XInternAtoms(display, names, 3, True, atoms))
        return LockKeyState{};  // no keyboard has named these indicators
    auto isOn = [display](Atom indicator) {
        Bool on = False;
        // An indicator of None, or a failed query, counts as off.
        return indicator != None && XkbGetNamedIndicator(display, indicator, nullptr, &on, nullptr, nullptr) && on;
    };
    return LockKeyState{isOn(atoms[0]), isOn(atoms[1]), isOn(atoms[2])};
}

}  // namespace zb
