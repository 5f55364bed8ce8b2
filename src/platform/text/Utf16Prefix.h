#pragma once
// The beginning of a UTF-8 text as a field that counts UTF-16 units keeps it.
#include <cstddef>
#include <string_view>

namespace zb {

// The longest beginning of the text of at most `units` UTF-16 units (a
// character beyond the Basic Multilingual Plane takes two), never cutting a
// character; with crLfAsOne a CR LF counts as one unit, as an edit that
// gives its lines back with LF alone counts it.
std::string_view Utf16Prefix(std::string_view text, std::size_t units, bool crLfAsOne = false);

}  // namespace zb
