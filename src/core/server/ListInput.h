#pragma once
// List inputs ("DeviceFamily", "Materials", "Sizes") append to their list.
#include <string>
#include <string_view>
#include <vector>

namespace zb {

// The most text a list holds, counting one separator per entry; a client that
// keeps appending must not make every sizing run slower without end.
constexpr size_t kMaxListInputLength = 64 * 1024;

// Trims the text of white space at both ends and splits it at ";": every
// piece before a ";" is appended unchanged (possibly empty), the rest after
// the last ";" only when it is not empty. False, with the list unchanged, when
// the list would then exceed kMaxListInputLength.
bool AppendListInput(std::vector<std::string>& list, std::string_view text);

}  // namespace zb
