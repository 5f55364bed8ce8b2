#pragma once
// Checks on a whole text (a PDF's extracted text, a mail body, a log).
#include <string>
#include <vector>

namespace zb::test {

// The pieces stand in the text in this order; fails at the first missing one.
void ExpectInOrder(const std::string& text, const std::vector<std::string>& pieces);

// The text with each run of blanks made one blank, and without blank lines
// and line-end blanks (pdftotext -layout pads its columns with blanks).
std::string SqueezedBlanks(const std::string& text);

}  // namespace zb::test
