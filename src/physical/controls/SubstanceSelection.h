#pragma once
// The window-free rules of the "Select fluid/gas" dialog: which listed fluid
// a typed text preselects, and when a field's text counts as a number.
#include <QString>

#include <string_view>
#include <vector>

// The index of the first value that shares the longest prefix with the
// search text, both lower-cased (Unicode) and the value stripped of leading
// white space, compared by whole characters; -1 when no value shares even
// the first character.
int FindPreselection(const std::vector<QString>& values, const QString& searchText);

// True when the text, blanks and tabs around it aside, is wholly one finite
// number written with that decimal separator; value then holds it.
bool ParseWholeNumber(std::string_view text, char decimalSeparator, double& value);
