/*
 * Holds the window-free choices of the fluid dialog: which listed value a typed text preselects,
 * and whether a field's text is one number. Both compare plain values and strings, so they can be
 * checked without widgets.
 */
#include "physical/controls/SubstanceSelection.h"

#include "platform/text/Trim.h"

#include <QList>

#include <charconv>
#include <cmath>
#include <string>

namespace {

// Whole characters, so that a character outside the basic plane counts once.
std::u32string Characters(const QString& text)
{
    // toUcs4 joins surrogate pairs, so one code point fills one element.
    const QList<uint> codes = text.toUcs4();
    return std::u32string(codes.begin(), codes.end());
}

}  // namespace

int FindPreselection(const std::vector<QString>& values, const QString& searchText)
{
    const std::u32string search = Characters(searchText.toLower());
    size_t matched = 0;
    int found = -1;
    for (size_t row = 0; row < values.size(); ++row) {
        QString value = values[row].toLower();
        qsizetype blanks = 0;
        while (blanks < value.size() && value.at(blanks).isSpace())
            ++blanks;
        const std::u32string candidate = Characters(value.mid(blanks));
        // The whole prefix counts, not just its next character.
        while (matched < search.size() && matched < candidate.size() &&
               candidate.compare(0, matched + 1, search, 0, matched + 1) == 0) {
            ++matched;
            found = static_cast<int>(row);
        }
    }
    return found;
}

bool ParseWholeNumber(std::string_view text, char decimalSeparator, double& value)
{
    std::string number(zb::Trim(text, " \t"));
    if (number.empty())
        return false;
    if (decimalSeparator != '.') {
        // A point is refused outright when another separator is in use: "1.5" with ',' fails.
        if (number.find('.') != std::string::npos)
            return false;
        for (char& c : number)
            if (c == decimalSeparator)
                c = '.';
    }
    // from_chars knows no plus sign.
    size_t start = 0;
    if (number[0] == '+') {
        // Without this, "+-5" would pass once the plus is skipped.
        if (number.size() == 1 || number[1] == '-' || number[1] == '+')
            return false;
        start = 1;
    }
    double parsed = 0.0;
    const char* end = number.data() + number.size();
    const auto [stop, error] = std::from_chars(number.data() + start, end, parsed, std::chars_format::general);
    // Out-of-range text gives an error, and "inf" or "nan" parse but fail isfinite; value stays
    // untouched on any failure.
    if (error != std::errc() || stop != end || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}
