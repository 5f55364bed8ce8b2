#pragma once
#include <string>
#include <string_view>

namespace zb {

// The text with every occurrence of what, from left to right, replaced by
// with; the replacements are not searched again, and an empty what replaces
// nothing. One pass, so a long text with many hits stays linear.
std::string ReplaceAll(std::string text, std::string_view what, std::string_view with);

}  // namespace zb
