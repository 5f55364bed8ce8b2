/*
 * Lists the font files fontconfig has on record for one font format, each with its full names. The
 * three deleters let unique_ptr free the pattern, the object set and the font set on every return
 * path. The pattern filters the list by FC_FONTFORMAT, and the object set limits each result to
 * file, face index and full name, which StringValues then collects.
 */
#include "pdf/InstalledFonts.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace {

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct ObjectSetDeleter {
    void operator()(FcObjectSet* s) const { FcObjectSetDestroy(s); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};

std::vector<std::string> StringValues(FcPattern* pattern, const char* object)
{
    std::vector<std::string> values;
    FcChar8* value = nullptr;
    // Reads value numbers 0, 1, 2 and so on until fontconfig answers anything but a match, so an
    // object the font lacks gives an empty list.
    for (int i = 0; FcPatternGetString(pattern, object, i, &value) == FcResultMatch; ++i)
        values.emplace_back(reinterpret_cast<const char*>(value));
    return values;
}

}  // namespace

std::vector<InstalledFont> ListInstalledFonts(const char* fontFormat)
{
    std::vector<InstalledFont> fonts;
    if (!FcInit())
        return fonts;
    std::unique_ptr<FcPattern, PatternDeleter> pattern(FcPatternCreate());
    std::unique_ptr<FcObjectSet, ObjectSetDeleter> objects(FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FULLNAME, nullptr));
    if (!pattern || !objects)
        return fonts;
    FcPatternAddString(pattern.get(), FC_FONTFORMAT, reinterpret_cast<const FcChar8*>(fontFormat));
    std::unique_ptr<FcFontSet, FontSetDeleter> set(FcFontList(nullptr, pattern.get(), objects.get()));
    if (!set)
        return fonts;
    for (int i = 0; i < set->nfont; ++i) {
        FcPattern* font = set->fonts[i];
        int index = 0;
        FcChar8* file = nullptr;
        if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch)
            continue;
        // A file with several faces is listed once per face; only face 0 is kept, so each file
        // gives at most one entry. A font without FC_INDEX counts as face 0.
        if (FcPatternGetInteger(font, FC_INDEX, 0, &index) == FcResultMatch && index != 0)
            continue;
        fonts.push_back({reinterpret_cast<const char*>(file), StringValues(font, FC_FULLNAME)});
    }
    return fonts;
}
