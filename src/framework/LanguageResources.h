#pragma once
// The form of a language library, <program dir>/<application name>_<code>.so:
// a shared library that carries the four-part file version of the program it
// was made for (an ELF note, see FileVersion.h) and hands its texts out
// through one exported C function, ZbGetLanguageResources, named by
// kLanguageResourcesFunction. Its string table stands in for the program's
// string resources; its dialog texts stand in for the dialog templates.
#include <cstddef>

extern "C" {

struct ZbStringResource {
    unsigned id;
    const char* text;  // UTF-8
};

// A text of a form: its title when controlId is 0, else the control's text.
struct ZbDialogText {
    unsigned dialogId;
    int controlId;
    const char* text;  // UTF-8
};

struct ZbLanguageResources {
    const ZbStringResource* strings;
    size_t stringCount;
    const ZbDialogText* dialogTexts;
    size_t dialogTextCount;
};

using ZbGetLanguageResourcesFunction = const ZbLanguageResources* (*)();
}

inline constexpr const char* kLanguageResourcesFunction = "ZbGetLanguageResources";
