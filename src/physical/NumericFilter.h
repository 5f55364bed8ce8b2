#pragma once
// The character filter of the number fields, without a window: which typed
// character a field accepts, and whether text that arrives another way
// (pasted, dropped, committed by an input method) is taken.
//
// A field holds digits, one sign as its first character and one decimal
// separator; a typed "," or "." becomes the separator. Nothing else is
// checked: the text may stay empty, hold a lone sign or separator, or get
// digits typed in front of its sign.
#include <cstdint>
#include <string>
#include <string_view>

struct NumericFilterOptions {
    char16_t decimalSeparator = u'.';
    bool acceptCommaAndPoint = true;  // "," and "." become the separator
    bool integerOnly = false;  // no separator at all
    int32_t maxLength = 0;  // 0 or less: no limit
};

enum class TypedCharVerdict {
    Insert,  // insert TypedCharResult::character
    Drop,  // refuse silently
    Beep,  // refuse with a warning sound: the field is full
};

struct TypedCharResult {
    TypedCharVerdict verdict = TypedCharVerdict::Drop;
    char16_t character = 0;
};

// Control characters (below 32, and DEL) edit the text rather than enter it.
constexpr bool IsControlCharacter(char16_t c)
{
    return c < 32 || c == 127;
}

// One character typed into text whose selection is [selectionStart,
// selectionEnd): control characters always pass; a full field (at the
// maximum length, nothing selected) beeps; characters inside the selection
// do not count, as typing replaces them.
TypedCharResult FilterTypedChar(std::u16string_view text, int32_t selectionStart, int32_t selectionEnd, char16_t c,
                                const NumericFilterOptions& options);

struct WholeInsertion {
    std::u16string inserted;  // what goes in place of the selection; empty when refused
    bool accepted = false;  // the text is taken
    bool limitReached = false;  // refused because the field would grow past its maximum length
};

// Text that arrives whole (pasted, dropped, committed by an input method) in
// place of the selection. It is taken only when, without the blanks around
// it, it is a number in the field's own form (digits with at most one of the
// field's separator, a sign only at its front) and the field's text stays in
// that form; anything else is refused whole, so that no text is taken with
// another meaning than it was written with.
WholeInsertion CheckWholeInsertion(std::u16string_view text, int32_t selectionStart, int32_t selectionEnd,
                                   std::u16string_view inserted, const NumericFilterOptions& options);
