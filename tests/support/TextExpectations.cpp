/*
 * Checks that pieces appear in order in a text, and flattens blank padding so that layout text
 * compares line by line.
 */
#include "support/TextExpectations.h"

#include <gtest/gtest.h>

namespace zb::test {

void ExpectInOrder(const std::string& text, const std::vector<std::string>& pieces)
{
    std::size_t at = 0;
    for (const std::string& piece : pieces) {
        const auto found = text.find(piece, at);
        ASSERT_NE(found, std::string::npos) << "\"" << piece << "\" missing after offset " << at << " in\n" << text;
        // The search resumes after the whole piece, so pieces cannot overlap: in "abc", "ab" then
        // "bc" fails.
        at = found + piece.size();
    }
}

std::string SqueezedBlanks(const std::string& text)
{
    std::string result;
    bool blank = false;
    for (const char c : text) {
        if (c == ' ') {
            blank = true;
            continue;
        }
        if (c == '\n' || c == '\f') {
            if (!result.empty() && result.back() != '\n')
                result += '\n';
        } else {
            // A run of blanks becomes one blank only between characters on a line, so "a  b \n\n
            // c" gives "a b\nc".
            if (blank && !result.empty() && result.back() != '\n')
                result += ' ';
            result += c;
        }
        blank = false;
    }
    return result;
}

}  // namespace zb::test
