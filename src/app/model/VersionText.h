#pragma once
// The core's "Version" answer reduced to its four dotted numbers: trailing
// blanks and semicolons go, then every leading character of the set
// "ZBT-Core(exe) ".
#include <string>

std::string TrimCoreVersion(std::string text);
