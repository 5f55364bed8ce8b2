#pragma once
// Whether the desktop has a mail program that xdg-email can start. Without
// one, xdg-email falls back to a text-mode browser with no terminal, and the
// user sees nothing at all.
#include <string>
#include <string_view>

namespace zb {

// The first executable file of that name in the folders of $PATH; empty
// when there is none. The current directory is never searched.
std::string FindOnPath(std::string_view program);

// True when $MAILER names a mail program, or when
// `xdg-mime query default x-scheme-handler/mailto` names a desktop file that
// exists in the applications folder of $XDG_DATA_HOME or $XDG_DATA_DIRS.
bool HasMailProgram();

}  // namespace zb
