/*
 * Maps the button bits of the flags to the answers in button order, and picks the answer of the
 * default button from the default bits.
 */
#include "platform/ui/MessageBoxFlags.h"

namespace zb {

std::vector<int> MessageBoxButtons(unsigned flags)
{
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    case MB_CANCELTRYCONTINUE: return {IDCANCEL, IDTRYAGAIN, IDCONTINUE};
    default: return {IDOK};
    }
}

int MessageBoxDefaultAnswer(unsigned flags)
{
    const std::vector<int> buttons = MessageBoxButtons(flags);
    // MB_YESNO | MB_DEFBUTTON2 gives index 1, IDNO; MB_YESNO | MB_DEFBUTTON3 gives index 2, past
    // the two buttons, so IDYES.
    const unsigned index = (flags & MB_DEFMASK) >> 8;
    return index < buttons.size() ? buttons[index] : buttons.front();
}

}  // namespace zb
