#pragma once
// The lock keys as the keyboard indicators show them, read from the X
// server's keyboard state (XKB). Other platforms (offscreen, Wayland) give no
// lock state.
#include <optional>

namespace zb {

struct LockKeyState {
    bool capsLock = false;
    bool numLock = false;
    bool scrollLock = false;
};

std::optional<LockKeyState> ReadLockKeyState();

}  // namespace zb
