#pragma once
// Message boxes of the desktop program: a modal QMessageBox with the icon and
// buttons that the flags ask for, owned by the active window.
#include "platform/ui/MessageBoxService.h"

namespace zb {

class QtMessageBoxService : public MessageBoxService {
public:
    int Show(std::string_view text, std::string_view caption, unsigned flags) override;
};

}  // namespace zb
