#pragma once
// What the data-entry controls ask of the running application: texts by
// number, the language code and its decimal separator; and the one way they
// report a unit table that cannot be opened.
#include <string>
#include <string_view>

class QString;

// The text of that number in the current language; empty without an application.
std::string AppString(unsigned id);
QString AppQString(unsigned id);
// The current two-letter language code; empty without an application.
std::string AppLanguage();
// The language's decimal separator; "." without an application.
char AppDecimalSeparator();

// The message "Unable to open Table '%s'." for that table word, with the
// caption "<program name>: Error" and the error icon.
void ShowUnitTableError(std::string_view tableWord);
