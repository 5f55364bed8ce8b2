/*
 * Decides character by character what a number field accepts. FilterInsertedText feeds each
 * inserted character through FilterTypedChar against the text as it grows, so pasted text obeys
 * the same sign, separator and length rules as typing.
 */
#include "physical/controls/NumericFilter.h"

#include <algorithm>

namespace {

bool IsSign(char16_t c)
{
    return c == u'+' || c == u'-';
}

bool IsSeparatorCandidate(char16_t c, const NumericFilterOptions& options)
{
    // With integerOnly no character counts as a separator, so "," and "." are dropped further
    // down.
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
    // With a selection the typed character replaces it, so a full field still accepts it.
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
    for (int32_t pos = 0; pos < length; ++pos) {
        // Characters inside the selection are skipped because typing replaces them; replacing "-"
        // in "-5" with "+" is therefore allowed.
        if (pos >= start && pos < end)
            continue;
        hasSign = hasSign || IsSign(text[pos]);
        // Only the configured separator is searched for, since accepted "," or "." are always
        // stored as that separator.
        hasSeparator = hasSeparator || text[pos] == options.decimalSeparator;
    }
    if (IsSign(c))
        return (hasSign || start != 0) ? TypedCharResult{} : TypedCharResult{TypedCharVerdict::Insert, c};
    if (isSeparator)
        return hasSeparator ? TypedCharResult{} : TypedCharResult{TypedCharVerdict::Insert, options.decimalSeparator};
    return {TypedCharVerdict::Insert, c};
}

FilteredInsertion FilterInsertedText(std::u16string_view text, int32_t selectionStart, int32_t selectionEnd,
                                     std::u16string_view inserted, const NumericFilterOptions& options)
{
    FilteredInsertion result;
    const int32_t length = static_cast<int32_t>(text.size());
    int32_t start = std::clamp(std::min(selectionStart, selectionEnd), 0, length);
    const int32_t end = std::clamp(std::max(selectionStart, selectionEnd), 0, length);
    // The text as it stands after each accepted character, with the
    // selection gone after the first one.
    std::u16string current(text);
    int32_t selectionLength = end - start;
    for (const char16_t c : inserted) {
        if (IsControlCharacter(c))
            continue;
        // The first character is checked against the original selection, later ones against the
        // grown text with nothing selected.
        const TypedCharResult typed = FilterTypedChar(current, start, start + selectionLength, c, options);
        if (typed.verdict == TypedCharVerdict::Beep) {
            result.limitReached = true;
            // Everything after the first character that hits the length limit is left out, not
            // only that character.
            break;
        }
        if (typed.verdict == TypedCharVerdict::Drop)
            continue;
        // The first accepted character replaces the selection; later ones have length 0 and are
        // only inserted after it.
        current.replace(static_cast<size_t>(start), static_cast<size_t>(selectionLength), 1, typed.character);
        result.inserted += typed.character;
        ++start;
        selectionLength = 0;
    }
    return result;
}
