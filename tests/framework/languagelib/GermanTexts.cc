// A German language library for the tests: a few strings and the texts of
// form 100 (its title and control 1001).
#include "framework/LanguageResources.h"

namespace {

const ZbStringResource kStrings[] = {
    {129, "Die COM-Umgebung konnte nicht initialisiert werden."},
    {137, "Auslegung"},
};

const ZbDialogText kDialogTexts[] = {
    {100, 0, "Einstellungen"},
    {100, 1001, "Übernehmen"},
};

const ZbLanguageResources kResources = {kStrings, sizeof kStrings / sizeof kStrings[0], kDialogTexts,
                                        sizeof kDialogTexts / sizeof kDialogTexts[0]};

}  // namespace

extern "C" __attribute__((visibility("default"))) const ZbLanguageResources* ZbGetLanguageResources()
{
    return &kResources;
}
