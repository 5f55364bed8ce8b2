#pragma once
// List inputs ("DeviceFamily", "Materials", "Sizes") append to their list.
#include <string>
#include <string_view>
#include <vector>

namespace zb {

// Trims the text of white space at both ends and splits it at ";": every
// piece before a ";" is appended unchanged (possibly empty), the rest after
// the last ";" only when it is not empty. False, with the list unchanged, when
// the list would then exceed kMaxListInputLength.
bool AppendListInput(std::vector<std::string>& list, std::string_view text);
// The list's text length, counting one separator per entry.
size_t ListLength(const std::vector<std::string>& list);

}  // namespace zb
