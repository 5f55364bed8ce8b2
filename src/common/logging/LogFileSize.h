#pragma once
// The MaxLogFileSize setting of the log configuration: the leading decimal
// digits of the lower-cased text (0 when there are none), times 1024 when the
// text contains "kb", otherwise times 1048576 when it contains "mb". So
// "512KB" is 524288, "1.5mb" is 1048576 and "kb" is 0 (no limit). A size
// beyond the 32-bit range becomes the largest 32-bit size.
#include <cstdint>
#include <string_view>

namespace zb {

uint32_t ParseLogFileSize(std::string_view text);

}  // namespace zb
