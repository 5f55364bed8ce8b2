// STAND-IN, see AppStrings.h.
#include "app/pending/AppStrings.h"

std::string AppGetString(int id)
{
    // Each known id gives a fixed English text; those holding "%s" are printf-style formats.
    switch (id) {
    case 1: return "Unable to open the file. Invalid file format.";
    case 2: return "Error";
    case 9: return "Zentrobalt";
    case 152: return "Warning";
    case 157: return "The core-module is not initialized.";
    case 159: return "Result variable '%s' could not be retrieved.";
    case 183: return "Could not clear variables.";
    case 188: return "Input parameter '%s' was not set.";
    case 198: return "The core module returned an error from the calculation.";
    // Any other id gives "?" rather than an empty text.
    default: return "?";
    }
}

std::string AppGetLanguage()
{
    // The language is always English.
    return "en";
}
