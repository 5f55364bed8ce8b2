/*
 * Strips trailing blanks and semicolons, then leading characters of the given set.
 */
#include "app/model/VersionText.h"

std::string TrimCoreVersion(std::string text)
{
    const size_t end = text.find_last_not_of(" ;");
    // A text made only of blanks and semicolons becomes empty.
    text.erase(end == std::string::npos ? 0 : end + 1);
    text.erase(0, text.find_first_not_of("ZBT-Core(exe) "));
    return text;
}
