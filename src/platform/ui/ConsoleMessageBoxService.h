#pragma once
#include "platform/ui/MessageBoxService.h"

#include <iosfwd>

namespace zb {

// The service of a program without a display: writes "caption: text" as one
// line to a stream (stderr by default) and answers with the default button.
class ConsoleMessageBoxService : public MessageBoxService {
public:
    ConsoleMessageBoxService();
    explicit ConsoleMessageBoxService(std::ostream& out);

    int Show(std::string_view text, std::string_view caption, unsigned flags) override;

private:
    std::ostream& m_out;
};

}  // namespace zb
