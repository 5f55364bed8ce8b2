#pragma once
// A message-box service that answers OK and keeps what it was shown.
#include "platform/ui/MessageBoxService.h"

#include <string>
#include <vector>

namespace zb::test {

class RecordingMessageBoxService final : public MessageBoxService {
public:
    struct Box {
        std::string text;
        std::string caption;
        unsigned flags;
    };

    int Show(std::string_view text, std::string_view caption, unsigned flags) override
    {
        boxes.push_back({std::string(text), std::string(caption), flags});
        return IDOK;
    }

    std::vector<Box> boxes;
};

}  // namespace zb::test
