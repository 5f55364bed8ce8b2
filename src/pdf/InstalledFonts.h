#pragma once
// The font files that fontconfig knows, in place of the registry's font list.
// Only fontconfig's own list is used: a best-match query would answer a
// substitute (DejaVu Sans) for a face that is not installed.
#include <string>
#include <vector>

struct InstalledFont {
    std::string file;  // full path
    std::vector<std::string> fullNames;  // FC_FULLNAME values, e.g. "Liberation Sans Bold"
};

// The fonts of one FC_FONTFORMAT ("TrueType", "Type 1"), face index 0 only,
// in fontconfig's order.
std::vector<InstalledFont> ListInstalledFonts(const char* fontFormat);
