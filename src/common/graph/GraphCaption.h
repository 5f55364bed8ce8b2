#pragma once
// Caption texts come from the device database and read like printf formats
// ("Flow [%s]", "Measuring error [%%]"). They are filled without printf, so a
// text with other conversions cannot read arguments that are not there.
#include <string>
#include <string_view>

namespace zb {

// "%%" becomes "%", the first "%s" the argument; every other "%" sequence,
// a second "%s" included, stays as it stands.
std::string FormatCaption(std::string_view format, std::string_view argument);

}  // namespace zb
