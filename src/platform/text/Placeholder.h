#pragma once
// Messages with one "%s" place for a word the user may have typed: the text
// is never handed to printf, so a '%' in the word or the message is harmless.
#include <string>
#include <string_view>

namespace zb {

// The message with its first "%s" replaced by the argument; without one, the
// message as it stands.
std::string FillPlaceholder(std::string message, std::string_view argument);

}  // namespace zb
