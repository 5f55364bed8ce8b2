#pragma once
// Trimming by an explicit character set: each reader keeps the white space
// its own format allows (blanks only, or line ends and form feeds as well).
#include <string_view>

namespace zb {

// The text without the leading and trailing characters found in `set`.
std::string_view Trim(std::string_view text, std::string_view set);

}  // namespace zb
