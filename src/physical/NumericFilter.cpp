/*
 * Decides, character by character or for a whole inserted text, whether a number field takes it.
 * Both checks ignore the text inside the selection, because the input replaces it, and both map
 * any accepted separator onto the field's own one.
 */
#include "physical/NumericFilter.h"

#include <algorithm>

namespace {

bool IsSign(char16_t c)
{
    return c == u'+' || c == u'-';
}

bool IsSeparatorCandidate(char16_t c, const NumericFilterOptions& options)
{
    // With acceptCommaAndPoint, ',' and '.' count as a separator in addition to the configured
    // one; integerOnly refuses every separator.
    if (options.integerOnly)
        return false;
    return c == options.decimalSeparator || (options.acceptCommaAndPoint && (c == u',' || c == u'.'));
}

}  // namespace

TypedCharResult FilterTypedChar(std::u16string_view text, int32_t selectionStart, int32_t selectionEnd, char16_t c,
                                const NumericFilterOptions& options)
{
    if (IsControlCharacter(c))
        return {TypedCharVerdict::Insert, c};
    const int32_t length = static_cast<int32_t>(text.size());
    // The length is checked before the character's kind, so a full field beeps even for a letter;
    // with a selection, typing replaces it and is allowed.
    if (options.maxLength > 0 && length >= options.maxLength && selectionStart == selectionEnd)
        return {TypedCharVerdict::Beep, c};

    const bool isSeparator = IsSeparatorCandidate(c, options);
    const bool isDigit = c >= u'0' && c <= u'9';
    if (!isSeparator && !isDigit && !IsSign(c))
        return {};

    const int32_t start = std::min(selectionStart, selectionEnd);
    const int32_t end = std::max(selectionStart, selectionEnd);
    bool hasSign = false;
    bool hasSeparator = false;
    // Only the configured separator counts as present, so a ',' left in a '.' field does not block
    // typing a '.'.
    for (int32_t pos = 0; pos < length; ++pos) {
        if (pos >= start && pos < end)
            continue;
        hasSign = hasSign || IsSign(text[pos]);
        hasSeparator = hasSeparator || text[pos] == options.decimalSeparator;
    }
    // For example, with text "-5" and selection [0,1), the old sign is skipped and start is 0, so
    // a typed '+' is inserted.
    if (IsSign(c))
        return (hasSign || start != 0) ? TypedCharResult{} : TypedCharResult{TypedCharVerdict::Insert, c};
    if (isSeparator)
        return hasSeparator ? TypedCharResult{} : TypedCharResult{TypedCharVerdict::Insert, options.decimalSeparator};
    return {TypedCharVerdict::Insert, c};
}

namespace {

bool IsBlank(char16_t c)
{
    // 0xA0 is the no-break space.
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == 0xA0;
}

std::u16string_view TrimBlanks(std::u16string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Digits, one optional separator and a sign only in front; at least one digit.
bool IsNumberInFieldForm(std::u16string_view text, const NumericFilterOptions& options)
{
    if (!text.empty() && IsSign(text.front()))
        text.remove_prefix(1);
    bool digit = false;
    bool separator = false;
    for (const char16_t c : text) {
        if (c >= u'0' && c <= u'9') {
            digit = true;
        } else if (c == options.decimalSeparator && !options.integerOnly && !separator) {
            separator = true;
        } else {
            return false;
        }
    }
    return digit;
}

}  // namespace

WholeInsertion CheckWholeInsertion(std::u16string_view text, int32_t selectionStart, int32_t selectionEnd,
                                   std::u16string_view inserted, const NumericFilterOptions& options)
{
    const std::u16string_view number = TrimBlanks(inserted);
    if (!IsNumberInFieldForm(number, options))
        return {};
    const int32_t length = static_cast<int32_t>(text.size());
    // The selection is clamped to the text, so out-of-range positions cannot cut past its ends.
    const int32_t start = std::clamp(std::min(selectionStart, selectionEnd), 0, length);
    const int32_t end = std::clamp(std::max(selectionStart, selectionEnd), 0, length);
    std::u16string result(text.substr(0, static_cast<size_t>(start)));
    result += number;
    result += text.substr(static_cast<size_t>(end));
    if (options.maxLength > 0 && static_cast<int32_t>(result.size()) > options.maxLength)
        return {{}, false, true};
    // The whole field must stay a number's beginning: a sign only at its
    // front and one separator at most (it may still be empty of digits
    // around the inserted part, as typing allows).
    if (!IsNumberInFieldForm(result, options))
        return {};
    return {std::u16string(number), true, false};
}
